#include <gtest/gtest.h>

#include <vector>

#include "engine/packing.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(StripPacking, UnpackAndPackOneStrip) {
    // 16 x 2 capture, strips of 8: strip 1 is bytes 4..7 of each row.
    Bytes capture = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                     0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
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
