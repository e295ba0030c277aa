// The Epson-family driver: its bytes for every row of the family, and what a printer of
// each kind prints from them, dot for dot, against the strips it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/stereo.h"
#include "output/channel.h"
#include "output/epson.h"
#include "tests/support/level_picture.h"
#include "tests/output/dot_matrix_decoder.h"
#include "tests/output/printer_fixture.h"

namespace {

using namespace std::string_literals;
using printer_test::DotPage;
using printer_test::EscPrinter;

// One row of the family as the printer sees it: what a job starts with (the CR and the
// start sequence), what ends every print line, the bit-image command, what the job ends
// with, and the page figures.
struct EpsonRow {
    int format;
    const char* name;
    const EscPrinter* printer;
    std::string start;
    std::string lineEnd;
    std::string graphics;  // before nL nH
    std::string trailer;
    bool pins24;
    int passes;
    int linesPerPage, lineWidth, dotRepeat350;
    int density;  // dots an inch of the bit image on that printer
    int top350;   // print lines before the picture at 640 x 350 unscaled
    int left350;  // blank rows at the start of a line at 640 x 350 unscaled
};

const std::string exReset = "\x1b#\r";
const std::string clearLine = "\x18\r";
const std::string init = "\x1b@";
const std::string feed9 = "\r\x1bJ\x18";
const std::string feedCr = "\r\x1bJ\x18\r";
const std::string bitImage9 = "\x1bL";
const std::string bitImage24 = "\x1b*!";
const std::string blackAndEject = "\x1br\0\f"s;

// Top margins: (90 - 640 / 8) / 2 = 5; (75 - 80) / 2 is negative, so 0; (120 - 80) / 2 = 20.
// Left margins: (960 / 2 - 350) / 2 = 65; (1280 / 2 - 350) / 2 = 145.
const std::vector<EpsonRow> rows = {
    {4, "EpsonEX", &printer_test::epson9, "\r" + exReset + init, feedCr + exReset + init, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
    {5, "EpsonFX", &printer_test::epson9, "\r" + clearLine + init, feed9 + clearLine, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
    {6, "EpsonLQ", &printer_test::epson24, "\r" + init, feedCr, bitImage24, "\f", true, 1, 75, 960, 2, 120, 0, 65},
    {7, "EpsonLQColor", &printer_test::epson24Colour, "\r" + init, feedCr, bitImage24, blackAndEject, true, 4, 75, 960, 2, 120, 0, 65},
    {8, "EpsonMX", &printer_test::epsonMx, "\r" + clearLine + init, feed9 + clearLine, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
    {9, "EpsonRX", &printer_test::epson9, "\r" + exReset + init, feedCr + exReset + init, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
    {13, "ThinkJetAlt", &printer_test::thinkJet, "\r" + init + "\x1b" "A\x08", "\r\n", bitImage9, init + "\f", false, 1, 120, 1280, 3, 192, 20, 145},
    {14, "IBMGraphics", &printer_test::ibm, "\r" + clearLine, feed9 + clearLine, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
    {15, "IBMProprinter", &printer_test::ibm, clearLine, feed9 + clearLine, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
    {16, "IBMProprinterColor", &printer_test::ibmColour, clearLine, feed9 + clearLine, bitImage9, blackAndEject, false, 4, 90, 960, 2, 120, 5, 65},
    {23, "StarNX", &printer_test::epson9, "\r" + init, feedCr + init, bitImage9, "\f", false, 1, 90, 960, 2, 120, 5, 65},
};

std::string repeat(const std::string& bytes, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += bytes;
    return out;
}
std::string count(int n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; }

class EpsonBytes : public PrinterTest {};

// ----- bytes -------------------------------------------------------------------------------

TEST_F(EpsonBytes, EveryRowStartsEndsAndFeedsItsOwnWay) {
    for (const EpsonRow& row : rows) {
        SCOPED_TRACE(row.name);
        start(ega350, 64);
        fill(0x0E);  // no ink anywhere
        const std::string out = print(row.format, 0, 0);
        const std::string header = row.start + repeat(row.lineEnd, row.top350);
        EXPECT_BYTES_AT(out, 0, header);
        const int perColumn = row.pins24 ? 3 : 1;
        // The first print line: for each pass, the blank margin and the picture.
        std::string pass = row.graphics + count(row.left350 * 2) + std::string(static_cast<std::size_t>(row.left350 * 2 * perColumn), '\0') +
                           row.graphics + count(700) + std::string(static_cast<std::size_t>(700 * perColumn), '\0');
        std::string line;
        if (row.passes == 1) {
            line = pass + row.lineEnd;
        } else {
            for (char colour : {'\x01', '\x02', '\x04', '\x06'}) line += "\x1br"s + colour + pass + (colour == '\x06' ? "" : "\r");
            line += row.lineEnd;
        }
        EXPECT_BYTES_AT(out, header.size(), line);
        EXPECT_EQ(out.size(), header.size() + 80 * line.size() + row.trailer.size());
        EXPECT_EQ(out.substr(out.size() - row.trailer.size()), row.trailer);
    }
}

// "Epson FX" on 640 x 350: 5 print lines of top margin, 65 blank rows (130 dots) before
// the 350 rows of each line, every row two dots wide, the bottom row first.
TEST_F(EpsonBytes, EpsonFxLineFromTheBottomRowUp) {
    start(ega350, 64);
    fill(0x8E);  // bit 0 clear: no ink, whatever the link mark in bit 7
    for (int y = 0; y < H; ++y) pixel(0, y) = 0x01;
    pixel(7, H - 1) = 0x83;  // the bottom row, lowest pin of the line
    pixel(3, 0) = 0x0F;      // the top row, fourth pin
    const std::string out = print(5, 0, 0);
    const std::string header = "\r\x18\r\x1b@" + repeat("\r\x1bJ\x18\x18\r", 5);
    const std::string line = "\x1bL\x82\x00"s + std::string(130, '\0') + "\x1bL\xBC\x02" + "\x81\x81" +
                             repeat("\x80\x80", 348) + "\x90\x90" + "\r\x1bJ\x18\x18\r";
    EXPECT_BYTES_AT(out, 0, header);
    EXPECT_BYTES_AT(out, header.size(), line);
    // Every other line is blank.
    const std::string blank = "\x1bL\x82\x00"s + std::string(130, '\0') + "\x1bL\xBC\x02" + std::string(700, '\0') + "\r\x1bJ\x18\x18\r";
    EXPECT_BYTES_AT(out, header.size() + line.size(), blank);
    EXPECT_EQ(out.size(), header.size() + 80 * line.size() + 1);
    EXPECT_EQ(out.back(), '\f');
}

// S = 64 on 640 x 350: the dots lie in strips 4 and 5, columns 24 to 39: two print lines
// a strip, each ending in 22 rows of the band beyond the picture's top (11 blank, 11 ink).
TEST_F(EpsonBytes, FusionDotsFollowThePicturesTopRow) {
    start(ega350, 64);
    fill(0x00);
    const std::string out = print(5, 1, 0);
    const std::size_t header = 5 + 6 * 5, lineEnd = 6;  // CR, CAN CR, ESC @ and 5 line ends
    const std::size_t plain = 4 + 130 + 4 + 700 + lineEnd;
    const std::string band = "\x1bL\x2C\x00"s + std::string(22, '\0') + std::string(22, '\xFF');
    std::size_t at = header;
    int dotted = 0;
    for (int strip = 0; strip < 10; ++strip)
        for (int c = 0; c < 64; c += 8) {
            SCOPED_TRACE("strip " + std::to_string(strip) + " column " + std::to_string(c));
            const bool dot = (strip == 4 || strip == 5) && (c == 24 || c == 32);
            const std::size_t size = plain + (dot ? band.size() : 0);
            ASSERT_LE(at + size, out.size());
            if (dot) {
                ++dotted;
                EXPECT_BYTES_AT(out, at + plain - lineEnd, band);
            }
            EXPECT_BYTES_AT(out, at + size - lineEnd, "\r\x1bJ\x18\x18\r");
            at += size;
        }
    EXPECT_EQ(dotted, 4);
    EXPECT_EQ(at + 1, out.size());
}

// 24 pins: each column takes three pins, the three bytes of a dot column top pins first.
TEST_F(EpsonBytes, EpsonLqTriplesEveryPin) {
    start(ega350, 64);
    fill(0x00);
    for (int y = 0; y < H; ++y) pixel(2, y) = 0x01;
    for (int x = 0; x < 8; ++x) pixel(x, H - 1) = 0x81;
    const std::string out = print(6, 0, 0);
    const std::string line = "\x1b*!\x82\x00"s + std::string(390, '\0') + "\x1b*!\xBC\x02" + repeat("\xFF\xFF\xFF", 2) +
                             repeat("\x03\x80\x00"s, 698) + "\r\x1bJ\x18\r";
    ASSERT_EQ(out.substr(0, 3), "\r\x1b@");
    EXPECT_BYTES_AT(out, 3, line);
}

// Four passes over each line, one colour each, by the low three bits of the pixel.
TEST_F(EpsonBytes, ColourPassesOverprintTheLine) {
    start(ega350, 64);
    fill(0x07);  // low bits 7: no colour at all
    const uint8_t columns[8] = {0x80, 0x01, 0x8A, 0x0B, 0x04, 0x0F, 0x0C, 0x03};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 8; ++x) pixel(x, y) = columns[x];
    const std::string out = print(16, 0, 0);
    const std::string header = "\x18\r" + repeat("\r\x1bJ\x18\x18\r", 5);
    const std::string margin = "\x1bL\x82\x00"s + std::string(130, '\0') + "\x1bL\xBC\x02";
    const std::string line = "\x1br\x01"s + margin + repeat("\x80", 700) + "\r" + "\x1br\x02" + margin + repeat("\x40", 700) +
                             "\r" + "\x1br\x04" + margin + repeat("\x20", 700) + "\r" + "\x1br\x06" + margin +
                             repeat("\x11", 700) + "\r\x1bJ\x18\x18\r";
    EXPECT_BYTES_AT(out, 0, header);
    EXPECT_BYTES_AT(out, header.size(), line);
    EXPECT_EQ(out.substr(out.size() - 4), "\x1br\0\f"s);
}

// Page arithmetic at other sizes: print lines before the picture, the blank and picture
// dots of a line, and how many lines the picture takes.
struct Geometry {
    int format;
    Screen screen;
    int stripWidth, scale;
    int top, leftDots, pictureDots, lines;
};
const Geometry geometries[] = {
    // format, screen, S, scale, top margin, margin dots, picture dots, print lines
    {5, ega350, 64, 0, 5, 130, 700, 80},
    {5, cga200, 40, 1, 5, 80, 800, 80},    // 2 pins a column, 4 dots a row: (240 - 200) / 2 = 20 rows
    {5, cga200, 40, 0, 25, 280, 400, 40},  // (90 - 40) / 2, (480 - 200) / 2 = 140 rows
    {5, herc348, 48, 1, 0, 132, 696, 90},  // (480 - 348) / 2 = 66 rows
    {5, vga480, 64, 1, 5, 0, 960, 80},     // the full 960 dots: no margin
    {6, cga200, 40, 1, 0, 80, 800, 80},    // (75 - 80) / 2 is negative: no top margin
    {13, ega350, 64, 1, 20, 114, 1050, 80},  // 3 dots a row: (426 - 350) / 2 = 38 rows
    {13, herc348, 72, 1, 15, 117, 1044, 90}, // (120 - 90) / 2; (426 - 348) / 2 = 39 rows
    {13, cga200, 16, 1, 20, 240, 800, 80},   // (320 - 200) / 2 = 60 rows of 4 dots
    {13, vga480, 40, 0, 20, 160, 960, 80},   // (640 - 480) / 2 = 80 rows
};

TEST_F(EpsonBytes, PageArithmeticAtEveryScreenSize) {
    for (const Geometry& g : geometries) {
        const EpsonRow& row = *std::find_if(rows.begin(), rows.end(), [&](const EpsonRow& r) { return r.format == g.format; });
        SCOPED_TRACE(std::string(row.name) + " " + screen_name(g.screen) + (g.scale ? " scaled" : ""));
        start(g.screen, g.stripWidth);
        const std::string out = print(g.format, 0, g.scale);
        const std::size_t perColumn = row.pins24 ? 3 : 1;
        const std::string header = row.start + repeat(row.lineEnd, g.top);
        EXPECT_BYTES_AT(out, 0, header);
        std::size_t at = header.size(), lineSize = row.lineEnd.size();
        if (g.leftDots) {
            EXPECT_EQ(out.substr(at, row.graphics.size() + 2), row.graphics + count(g.leftDots));
            at += row.graphics.size() + 2 + g.leftDots * perColumn;
            lineSize += row.graphics.size() + 2 + g.leftDots * perColumn;
        }
        EXPECT_EQ(out.substr(at, row.graphics.size() + 2), row.graphics + count(g.pictureDots));
        lineSize += row.graphics.size() + 2 + g.pictureDots * perColumn;
        EXPECT_EQ(out.size(), header.size() + g.lines * lineSize + row.trailer.size());
    }
}

TEST_F(EpsonBytes, EachStripIsMarkedOnceWhenItIsOut) {
    start(ega350, 80);
    print(5, 1, 0);
    std::vector<std::pair<int, int>> marks;
    for (int k = 0; k < 8; ++k) marks.emplace_back(k, 100);
    EXPECT_EQ(progress, marks);
}

// Without fusion dots the pattern is never read: here there is none.
TEST_F(EpsonBytes, NoFusionDotsNoPattern) {
    start(ega350, 64);
    const std::string with = print(5, 0, 0);
    stereoPass.fusionPattern = nullptr;
    EXPECT_EQ(print(5, 0, 0), with);
}

// A printer format sent to the port: the same bytes as in the file.
TEST_F(EpsonBytes, ThePortGetsTheFilesBytes) {
    start(cga200, 40);
    const std::string file = print(7, 1, 1);
    settings::mutable_for_tests().lpt[0] = dir.file("lpt1.prn");
    bios::start();
    config.port = 0;
    ASSERT_EQ(drive(7, 1, 1, nullptr), 1);
    EXPECT_EQ(stereoPass.errorStatus(), 0);
    bios::stop();  // lets go of the port's file
    const std::string port = dir.read("lpt1.prn");
    EXPECT_TRUE(port == file) << first_difference(file, port);
}

// ----- what the printer prints -------------------------------------------------------------

// The page as the family's page rules place the picture: turned a quarter, its left
// edge at the top of the sheet, its bottom row at the left end of every print line after
// the blank margin; each column pinRepeat pins (three times as many on 24 pins), each
// row dotRepeat dots; the fusion band beyond the top row, its first half blank. When the
// picture fills the line the band's solid half takes the place of its top rows.
printer_test::DotRaster expectedPage(const PrinterTest& t, const EpsonRow& row, int fusionDots, int scale) {
    const int W = t.W, H = t.H, S = t.S;
    const int pinRepeat = scale && W == 320 ? 2 : 1;
    const int dotRepeat = !scale ? 2 : H == 200 ? 4 : H == 348 || H == 350 ? row.dotRepeat350 : 2;
    const int columnsPerLine = 8 / pinRepeat;
    const int top = std::max(0, (row.linesPerPage - W / columnsPerLine) / 2);
    const int left = (row.lineWidth / dotRepeat - H) / 2;
    const int pinsPerColumn = pinRepeat * (row.pins24 ? 3 : 1), band = 8 * (row.pins24 ? 3 : 1);
    const int half = t.fusion.length / 2;
    constexpr uint8_t colourOf[4] = {1, 2, 4, 6};  // of low bits 0 to 3
    printer_test::DotRaster page;
    auto put = [&](int x, int along, uint8_t colours) {
        for (int r = 0; r < pinsPerColumn; ++r)
            for (int d = 0; d < dotRepeat; ++d) page.add(top * band + x * pinsPerColumn + r, along * dotRepeat + d, colours);
    };
    for (int x = 0; x < W; ++x) {
        const int strip = x / S, c = x % S - t.fusion.column;
        const bool dot = fusionDots && (strip == t.fusion.strip || strip == t.fusion.strip + 1) && c >= 0 && c < t.fusion.width;
        for (int y = 0; y < H; ++y) {
            const int along = H - 1 - y;
            if (dot && left == 0 && along >= H - half) continue;
            // The colour passes print the colour number the screen shows.
            const uint8_t v = shownNumber(t.strips[static_cast<std::size_t>(strip)][static_cast<std::size_t>(y * S + x % S)]);
            const uint8_t colours = row.passes == 1 ? (v & 1) : (v & 7) < 4 ? static_cast<uint8_t>(1u << colourOf[v & 7]) : 0;
            if (colours) put(x, left + along, colours);
        }
        if (dot)
            for (int i = 0; i < half; ++i) put(x, (left ? left + H + half : H - half) + i, 1);  // black
    }
    return page;
}

const PageRun runs[] = {
    {"Ega350Dots", ega350, 64, 1, 0},
    {"Ega350ScaledNoDots", ega350, 40, 0, 1},
    {"Cga200ScaledDots", cga200, 40, 1, 1},
    {"Cga200Dots", cga200, 32, 1, 0},
    {"Herc348OddStripsDots", herc348, 48, 1, 1},
    {"Vga480FullLineDots", vga480, 80, 1, 1},
};

void PrintTo(const EpsonRow& row, std::ostream* os) { *os << row.name; }

class EpsonPage : public PrinterTest, public ::testing::WithParamInterface<std::tuple<EpsonRow, PageRun>> {};

TEST_P(EpsonPage, PrintsTheStripsDotForDot) {
    const auto& [row, run] = GetParam();
    start(run.screen, run.stripWidth, static_cast<unsigned>(row.format * 7 + run.stripWidth));
    const DotPage page = printer_test::decodeEsc(*row.printer, print(row.format, run.fusionDots, run.scale));
    // A 720-column picture takes 90 bands of 24/180 inch on the 24-pin printers: 12
    // inches, which run past an 11-inch sheet onto the next one of continuous paper.
    const bool longerThanSheet = row.pins24 && run.screen.width == 720;
    for (const std::string& fault : page.faults)
        if (!longerThanSheet || fault.rfind("pins below the end of the sheet", 0) != 0) ADD_FAILURE() << fault;
    EXPECT_EQ(page.density, row.density);
    EXPECT_EQ(page.formFeeds, 1);
    EXPECT_FALSE(page.printedAfterFeed);
    const auto want = expectedPage(*this, row, run.fusionDots, run.scale);
    const std::string differences = printer_test::raster_differences(want, page.dots);
    EXPECT_TRUE(differences.empty()) << differences;
    EXPECT_GT(want.dotCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, EpsonPage, ::testing::Combine(::testing::ValuesIn(rows), ::testing::ValuesIn(runs)),
                         [](const ::testing::TestParamInfo<EpsonPage::ParamType>& p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// The whole pass: a picture on the screen converted and printed on LPT1, then written
// to a disk file. What the printer prints is the stereogram the pass shows afterwards.
TEST_F(EpsonBytes, ThePassPrintsTheStereogramItShows) {
    start(ega350, 64);  // interocular choice 1
    settings::mutable_for_tests().lpt[0] = dir.file("lpt1.prn");
    bios::start();
    config.port = 0;
    config.handshake = 0;
    ColorMap map;
    setDefaultColorMap(map, 16);
    map.relative = 0;
    const EpsonRow& fx = rows[1];
    for (int toPrinter : {1, 0}) {
        SCOPED_TRACE(toPrinter ? "printer" : "file");
        draw_level_picture();
        // A file name for the selector (the extension comes with it), then the key the
        // pass waits for at the end.
        script(toPrinter ? "key Enter\n" : "type \"D:\\OUT\"\nkey Enter\nkey Enter\n");
        makeStereogram(0, 0, W, H, 0, map, fx.format, 0, 0, 0, toPrinter, 1);
        bios::stop();
        stripsFromScreen();
        const std::string bytes = dir.read(toPrinter ? "lpt1.prn" : "OUT.FX");
        EXPECT_STRCASEEQ(outputFileName, toPrinter ? "" : "D:\\OUT.FX");
        const DotPage page = printer_test::decodeEsc(*fx.printer, bytes);
        EXPECT_TRUE(page.faults.empty()) << page.faults.front();
        EXPECT_EQ(page.formFeeds, 1);
        const printer_test::DotRaster want = expectedPage(*this, fx, 0, 0);
        const std::string differences = printer_test::raster_differences(want, page.dots);
        EXPECT_TRUE(differences.empty()) << differences;
        EXPECT_GT(want.dotCount(), 0u);
    }
}

// ----- failures -----------------------------------------------------------------------------

// The disk fills up: the flag is set, later output skipped, every strip still marked. The
// stream's last block is written at the close, and its failure counts too.
TEST_F(EpsonBytes, AFullDiskIsReported) {
    start(cga200, 40);
    settings::mutable_for_tests().drives[4] = "/dev";  // E:\\FULL takes no byte
    dos::init(program_file().c_str());
    for (int format : {5, 7}) {
        progress.clear();
        dos::File* f = dos::fopen("E:\\FULL", "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(drive(format, 1, 0, f), 1);
        EXPECT_NE(stereoPass.errorStatus(), 0) << format;
        EXPECT_EQ(progress.size(), strips.size());
    }
    // Less than one stream block: everything fails at the close.
    for (auto& strip : strips) strip.clear();
    strips.clear();
    dos::File* f = dos::fopen("E:\\FULL", "wb");
    ASSERT_EQ(drive(5, 0, 0, f), 1);
    EXPECT_NE(stereoPass.errorStatus(), 0);
    // The next job starts with a clear flag.
    print(5, 0, 0);
}

// The printer stops answering and the user gives up at the question: nothing more is
// sent, the strips are still consumed and marked, and the flag tells the pass.
TEST_F(EpsonBytes, AnAbandonedPrinterGetsNothingMore) {
    start(cga200, 40);
    config.port = 0;  // LPT1: not there at all, so every byte times out
    script("key Esc\n");
    ASSERT_EQ(drive(5, 1, 1, nullptr), 1);
    EXPECT_NE(stereoPass.errorStatus(), 0);
    EXPECT_EQ(progress.size(), strips.size());
}

// ----- internal errors -----------------------------------------------------------------------

using EpsonDeathTest = PrinterTest;

TEST_F(EpsonDeathTest, AFormatOutsideTheFamily) {
    start(ega350, 64);
    for (int format : {0, 3, 10, 12, 17, 22, 24})
        EXPECT_INTERNAL_ERROR(openEpson(nullptr, format, 0, 0), "epson", 142);
}

TEST_F(EpsonDeathTest, AStripWidthThatIsNotAMultipleOfEight) {
    start(ega350, 64);
    stereoPass.stripWidth = 60;
    EXPECT_INTERNAL_ERROR(drive(5, 0, 0, dos::fopen("D:\\OUT.PRN", "wb")), "epson", 231);
}

}  // namespace
