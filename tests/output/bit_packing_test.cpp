/*
 * Checks that extractBits packs the low bits of each pixel into output bytes while turning the
 * pixels right in place, and that rotateBits turns them back left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "output/bit_packing.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ExtractBits, PacksTheLowBitsLowestFirst) {
    struct Case { Bytes in; unsigned bits; Bytes out; Bytes rotated; };
    const Case cases[] = {
        {{0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01}, 1, {0xA1},
         {0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x80}},
        {{0x06, 0x01}, 4, {0x68}, {0x60, 0x10}},             // 6 stays 6, 1 becomes 8
        {{0x01, 0x02, 0x03, 0x00}, 2, {0x9C}, {0x40, 0x80, 0xC0, 0x00}},  // the two bits swap
        {{0x01, 0x01, 0x01}, 1, {}, {0x80, 0x80, 0x80}},     // a partial byte is not stored
    };
    for (const Case& c : cases) {
        // The call changes its input, so each case works on a copy; in the last case the pixels
        // turn even though no byte is stored.
        Bytes in = c.in;
        Bytes out(4, 0xEE);
        const unsigned n = extractBits(out.data(), in.data(), static_cast<unsigned>(in.size()), c.bits);
        ASSERT_EQ(n, c.out.size()) << c.bits;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + n), c.out) << c.bits;
        EXPECT_EQ(in, c.rotated) << c.bits;
    }
}

TEST(RotateBits, UndoesTheExtraction) {
    Bytes pixels = {0x81, 0x17, 0xF0, 0x8C};
    const Bytes original = pixels;
    Bytes out(4);
    extractBits(out.data(), pixels.data(), 4, 1);
    extractBits(out.data(), pixels.data(), 4, 2);
    // One bit and then two were taken, so three places left restore the pixels.
    rotateBits(pixels.data(), 4, 3);
    EXPECT_EQ(pixels, original);

    Bytes one = {0x81};
    // 10000001 turned left by three is 00001100.
    rotateBits(one.data(), 1, 3);
    EXPECT_EQ(one[0], 0x0C);
    // Eight places are a full turn.
    rotateBits(one.data(), 1, 8);
    EXPECT_EQ(one[0], 0x0C);
}

}  // namespace
