#include "engine/dither.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pictures are written as rows of digits; the nibble buffer packs two a byte.
std::vector<uint8_t> nibbles(const std::vector<std::string>& rows) {
    std::vector<uint8_t> buffer;
    for (const std::string& row : rows)
        for (std::size_t x = 0; x < row.size(); x += 2)
            buffer.push_back(static_cast<uint8_t>((row[x] - '0') << 4 | (row[x + 1] - '0')));
    return buffer;
}

std::vector<std::string> recognized(const std::vector<std::string>& rows) {
    std::vector<uint8_t> buffer = nibbles(rows);
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    recognizeDither(0, 0, w, h, buffer.data());
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const uint8_t b = buffer[static_cast<std::size_t>(y * w + x) / 2];
            row += static_cast<char>('0' + (x % 2 ? b & 0x0F : b >> 4));
        }
        out.push_back(row);
    }
    return out;
}

TEST(RecognizeDither, Rows) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"010101", "012201"},            // the inside; the two pixels at each end stay
        {"000000", "000000"},
        {"111111", "111111"},
        {"10222222", "12222222"},        // (1, 0) before a 2
        {"10022222", "12222222"},        // (1, 0), 0, then a 2
        {"01002222", "01222222"},        // 1, then two 0s before a 2
        {"02001111", "02221111"},        // 2, then two 0s before a 1
        {"20111111", "22111111"},        // (2, 0) before a 1
        {"20011111", "22211111"},        // (2, 0), 0, then a 1
    };
    for (const Case& c : cases) EXPECT_EQ(recognized({c.in}), std::vector<std::string>{c.out}) << c.in;
}

TEST(RecognizeDither, Columns) {
    // Four pixels wide, so only the column run can change anything; one case a column.
    const std::vector<std::string> in = {"1122", "0000", "2001", "2211", "0000", "0000"};
    const std::vector<std::string> out = {"1122", "2222", "2221", "2211", "0000", "0000"};
    EXPECT_EQ(recognized(in), out);
}

}  // namespace
