// The PCX file as the import reads it: the header fields, the nine supported formats
// with their tolerance, the size shown in message 7, and the decoding of one row.
#include <gtest/gtest.h>

#include <tuple>
#include <string>

#include "import/pcx_file.h"
#include "tests/import/pcx_fixture.h"

namespace {

using pcx_test::Bytes;

// Each argument ends up in the header as given: header() takes one off width and height again and
// xmin and ymin stay 0. So 65535 becomes a width of 65536 and is stored as 0xFFFF. The bits per
// pixel stay at 1, even for the cases that expect the 320-wide mode.
Bytes headerBytes(unsigned xmax, unsigned ymax, unsigned planes, unsigned bytesPerLine) {
    pcx_test::Picture p;
    p.width = static_cast<int>(xmax) + 1;
    p.height = static_cast<int>(ymax) + 1;
    p.planes = static_cast<int>(planes);
    p.bytesPerLine = static_cast<int>(bytesPerLine);
    return pcx_test::header(p);
}

TEST(PcxHeader, FieldsAreReadLittleEndianFromTheirPlaces) {
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 3;
    // The low byte comes first, so 0x34, 0x12 must read as 0x1234. Both bytes differ in each
    // 16-bit field, which makes a swapped order show.
    b[4] = 0x34, b[5] = 0x12;  // Xmin
    b[6] = 0x78, b[7] = 0x56;  // Ymin
    b[8] = 0x7F, b[9] = 0x02;  // Xmax 639
    b[10] = 0xDF, b[11] = 0x01;  // Ymax 479
    // The 48 values run from 200 to 247, all different and within a byte, so a component read from
    // the wrong place is caught. The last one, 247, must arrive as palette[15][2].
    for (int i = 0; i < 48; ++i) b[16 + i] = static_cast<uint8_t>(200 + i);
    b[65] = 4;
    b[66] = 0x40, b[67] = 0x01;  // 320
    b[64] = 0xEE;                // reserved and every other field: not read
    b[2] = b[3] = b[68] = b[127] = 0xEE;
    const PcxHeader h = readPcxHeader(b.data());
    EXPECT_EQ(std::tuple(h.signature, h.version), std::tuple(0x0A, 3));
    EXPECT_EQ(std::tuple(h.xmin, h.ymin, h.xmax, h.ymax), std::tuple(0x1234, 0x5678, 639, 479));
    for (int i = 0; i < 48; ++i) EXPECT_EQ(h.palette[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)], 200 + i) << i;
    EXPECT_EQ(h.planes, 4);
    EXPECT_EQ(h.bytesPerLine, 320);
}

TEST(PcxFormats, EachFileMatchesTheFirstFittingRow) {
    struct Case {
        unsigned xmax, ymax, planes, bytesPerLine;
        int videoMode;  // -1: no row matches
    };
    // The order of the rows matters where two could fit. With 320 bytes per line, Ymax 215 is
    // still within 199 + 16 and gives mode 2, while 216 falls through to the 350-line row and
    // gives mode 4.
    const Case cases[] = {
        {319, 199, 1, 80, 0},
        {639, 199, 1, 80, 1},
        {639, 199, 4, 320, 2},
        {639, 349, 4, 80, 4},
        {639, 349, 4, 160, 4},
        {639, 349, 4, 320, 4},
        {639, 479, 4, 80, 5},
        {639, 479, 4, 320, 5},
        {719, 347, 1, 90, 6},
        // Up to 16 rows taller still match; a shorter picture takes the first row it fits.
        {639, 365, 4, 80, 4},
        {639, 366, 4, 80, 5},
        {639, 299, 4, 80, 4},
        {639, 0, 4, 80, 4},
        {639, 215, 4, 320, 2},
        {639, 216, 4, 320, 4},
        {319, 215, 1, 80, 0},
        {319, 216, 1, 80, -1},
        {719, 363, 1, 90, 6},
        {719, 364, 1, 90, -1},
        {639, 495, 4, 80, 5},
        {639, 496, 4, 80, -1},
        // Width, planes and bytes per line must be the row's.
        {639, 479, 4, 85, -1},
        {640, 479, 4, 80, -1},
        {638, 349, 4, 80, -1},
        {639, 349, 3, 80, -1},
        {639, 349, 1, 80, -1},
        {319, 199, 4, 80, -1},
        {719, 347, 4, 90, -1},
        {639, 199, 1, 81, -1},
        {65535, 65535, 255, 65535, -1},
        {0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        const Bytes b = headerBytes(c.xmax, c.ymax, c.planes, c.bytesPerLine);
        // The header is a temporary that is gone after this statement, so the pointer returned
        // must not point into it.
        const PcxFormat* f = findPcxFormat(readPcxHeader(b.data()));
        const std::string what = std::to_string(c.xmax) + " " + std::to_string(c.ymax) + " " + std::to_string(c.planes) +
                                 " " + std::to_string(c.bytesPerLine);
        if (c.videoMode < 0) {
            EXPECT_EQ(f, nullptr) << what;
        } else {
            // Must be an ASSERT: the next line dereferences the pointer.
            ASSERT_NE(f, nullptr) << what;
            EXPECT_EQ(f->videoMode, c.videoMode) << what;
        }
    }
}

// Each dimension is the maximum plus one, cut to its last four decimal digits. 65535 gives 65536
// and shows 5536, so the sum must not wrap at 16 bits; 9999 gives 10000 and shows 0.
TEST(PcxFormats, TheSizeInMessageSevenFitsItsPlaceholderForAnyHeader) {
    struct Case {
        unsigned xmax, ymax;
        const char* text;
    };
    const Case cases[] = {
        {639, 479, "640x480"}, {0, 0, "1x1"},          {9998, 9998, "9999x9999"},
        {9999, 9999, "0x0"},   {65535, 65535, "5536x5536"}, {32767, 32768, "2768x2769"},
    };
    for (const Case& c : cases) {
        const Bytes b = headerBytes(c.xmax, c.ymax, 4, 80);
        // The longest text, 9999x9999, takes nine characters and the terminating zero.
        char text[pcx_size_text_bytes];
        pcxSizeText(readPcxHeader(b.data()), text);
        EXPECT_STREQ(text, c.text);
    }
}

class PcxRows : public pcx_test::PcxTest {};

TEST_F(PcxRows, RunsAndSingleBytesFillTheRowExactly) {
    // This maps drive D: and initialises the DOS layer, which put() and dos::fopen() below rely
    // on.
    start(pcx_test::machine(settings::Adapter::vga, -1));
    struct Case {
        const char* name;
        Bytes data;
        unsigned length;
        bool good;
        Bytes row;  // when good
    };
    // A byte of 0xC0 or more is a count in its low six bits, followed by the value: 0xC4, 0x55
    // gives four bytes of 0x55. Lower bytes such as 0xBF stand for themselves. In the failing run,
    // one byte plus four exceeds the row's 4.
    const Case cases[] = {
        {"single bytes", {0x01, 0x02, 0xBF}, 3, true, {0x01, 0x02, 0xBF}},
        {"a run", {0xC4, 0x55}, 4, true, {0x55, 0x55, 0x55, 0x55}},
        {"a run of one for a high byte", {0xC1, 0xC7, 0x00}, 2, true, {0xC7, 0x00}},
        {"the longest run", {0xFF, 0x11, 0x22}, 64, true, Bytes(63, 0x11)},
        {"a run of length 0 stores its byte once", {0xC0, 0x33, 0x44}, 2, true, {0x33, 0x44}},
        {"a run that ends at the row's end", {0x01, 0xC3, 0x09}, 4, true, {0x01, 0x09, 0x09, 0x09}},
        {"a run past the row's end", {0x01, 0xC4, 0x09}, 4, false, {}},
        {"the file ends in the row", {0x01, 0x02}, 3, false, {}},
        {"the file ends inside a run", {0x01, 0xC2}, 3, false, {}},
        {"no data at all", {}, 1, false, {}},
    };
    for (const Case& c : cases) {
        const std::string name = put("ROW.BIN", c.data);
        dos::File* f = dos::fopen(name.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // The row sits in a larger buffer; nothing may be stored behind its length.
        Bytes buffer(c.length + 80, 0xEE);
        EXPECT_EQ(readPcxRow(f, buffer.data(), c.length), c.good) << c.name;
        // Checked for refused rows too: a run that is too long must not spill over before the
        // failure is reported.
        for (std::size_t i = c.length; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << c.name << " at " << i;
        if (c.good) {
            // Only the longest-run case lists 63 bytes for a length of 64, so its last byte is
            // compared separately.
            if (c.row.size() == 63) {
                // The longest run and one more byte.
                EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 63), c.row) << c.name;
                EXPECT_EQ(buffer[63], 0x22) << c.name;
            } else {
                EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + c.length), c.row) << c.name;
            }
        }
        // The next case uses the same file name, so the file is closed first.
        dos::fclose(f);
    }
}

TEST_F(PcxRows, RowsFollowEachOtherAndRunsMayCrossPlanes) {
    start(pcx_test::machine(settings::Adapter::vga, -1));
    // Two rows of 2 planes x 3 bytes: a run over the plane boundary in the first, and
    // the second starting right behind it.
    const std::string name = put("ROWS.BIN", {0x01, 0xC4, 0x07, 0x02, 0xC6, 0x00});
    dos::File* f = dos::fopen(name.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Bytes row(6);
    ASSERT_TRUE(readPcxRow(f, row.data(), 6));
    // The run of four fills bytes 1 to 4 and so crosses from plane 0 (bytes 0 to 2) into plane 1.
    EXPECT_EQ(row, (Bytes{0x01, 0x07, 0x07, 0x07, 0x07, 0x02}));
    // The second call gets only the file, so the first must have left it right behind its own row,
    // at 0xC6.
    ASSERT_TRUE(readPcxRow(f, row.data(), 6));
    EXPECT_EQ(row, Bytes(6, 0x00));
    // Both rows have used up all six bytes of the file, so a third row fails.
    EXPECT_FALSE(readPcxRow(f, row.data(), 6));
    dos::fclose(f);
}

}  // namespace
