/*
 * Checks the packing of one-byte pixels into a bit stream and of pixel strips into a capture
 * buffer holding two pixels a byte. extractBits leaves each pixel rotated right by the bits it
 * took, so the next call reads the bits above them, and rotateBits turns left by the total to
 * restore the pixels. The strip calls work on the buffer given to setCaptureBuffer, which must
 * come first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/packing.h"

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
        Bytes in = c.in;
        Bytes out(4, 0xEE);
        const unsigned n = extractBits(out.data(), in.data(), static_cast<unsigned>(in.size()), c.bits);
        // The count is pixels x bits / 8 rounded down: 4 x 2 / 8 = 1, 3 x 1 / 8 = 0. It must hold
        // before it bounds the range compared next.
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
    // The two extractions turned each pixel right by 1 + 2 = 3 bits.
    rotateBits(pixels.data(), 4, 3);
    EXPECT_EQ(pixels, original);

    Bytes one = {0x81};
    rotateBits(one.data(), 1, 3);
    // 10000001 turned left by 3 is 00001100: the top bit wraps round to bit 2.
    EXPECT_EQ(one[0], 0x0C);
    rotateBits(one.data(), 1, 8);
    EXPECT_EQ(one[0], 0x0C);
}

TEST(StripPacking, UnpackAndPackOneStrip) {
    // 16 x 2 capture, strips of 8: strip 1 is bytes 4..7 of each row.
    Bytes capture = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                     0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    // packStrip writes into this very array, so it must outlive the strip calls.
    setCaptureBuffer(capture.data(), 16, 2);
    Bytes strip(16);
    unpackStrip(strip.data(), 1, 8);
    EXPECT_EQ(strip, (Bytes{8, 9, 10, 11, 12, 13, 14, 15, 7, 6, 5, 4, 3, 2, 1, 0}));

    // Link marks and other high bits are dropped; strip 0 is untouched.
    const Bytes marked = {0x81, 0x82, 0x93, 0xF4, 5, 6, 7, 8, 0x80, 0, 0, 0, 0, 0, 0, 0x8F};
    packStrip(marked.data(), 1, 8);
    EXPECT_EQ(capture, (Bytes{0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                              0xFE, 0xDC, 0xBA, 0x98, 0x00, 0x00, 0x00, 0x0F}));
}

}  // namespace
