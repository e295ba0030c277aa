// The Okidata driver: its bytes, lines that span two strips, the doubled 03h, and what
// an Okidata printer prints from them, dot for dot, against the strips.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/stereo.h"
#include "output/okidata.h"
#include "video/gfx/graphics.h"
#include "platform/heap/heap.h"
#include "tests/support/png_image.h"
#include "ui/messages.h"
#include "tests/output/dot_matrix_decoder.h"
#include "tests/output/printer_fixture.h"

namespace {

using namespace std::string_literals;
using printer_test::DotPage;

constexpr int okidata = 17;
const std::string jobStart = "\x1c\x03";
const std::string lineEnd = "\x03\x0e";
const std::string jobEnd = "\x03\x02\x0c";

std::string repeat(const std::string& bytes, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += bytes;
    return out;
}
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '\0'); }
// Graphics data as sent: the escape byte 03h twice.
std::string escaped(const std::string& data) {
    std::string out;
    for (char b : data) out += b == '\x03' ? "\x03\x03" : std::string(1, b);
    return out;
}

class OkidataBytes : public PrinterTest {};

// 640 x 350: 10 line feeds of top margin ((792 - 640) / 14), 113 blank dot columns
// ((576 - 350) / 2), then the 350 rows from the bottom up, column 0 in bit 0.
TEST_F(OkidataBytes, TheFirstLineWithADoubledEscape) {
    start(ega350, 64);
    fill(0x8E);  // bit 0 clear: no ink
    for (int y = 0; y < H; ++y) pixel(0, y) = 0x81;
    pixel(1, H - 1) = 0x01;  // with column 0: 0000011, the escape byte
    pixel(6, 0) = 0x0B;      // the top row, lowest pin
    const std::string out = print(okidata, 0, 0);
    const std::string header = jobStart + repeat(lineEnd, 10);
    EXPECT_BYTES_AT(out, 0, header);
    EXPECT_BYTES_AT(out, header.size(), zeros(113) + "\x03\x03" + repeat("\x01", 348) + "\x41" + lineEnd);
    const std::size_t first = 113 + 351 + lineEnd.size();
    EXPECT_BYTES_AT(out, header.size() + first, zeros(113) + zeros(350) + lineEnd);
    // 640 columns: 91 full lines and one of 3 pins.
    EXPECT_EQ(out.size(), header.size() + first + 91 * (463 + lineEnd.size()) + jobEnd.size());
}

// S = 64: the ninth line of strip 0 takes columns 56 to 62; column 63 begins the tenth,
// which columns 0 to 5 of strip 1 complete. The last line, three pins (columns 637 to
// 639), goes out at the end with its pins moved to the top.
TEST_F(OkidataBytes, LinesRunOnIntoTheNextStrip) {
    start(ega350, 64);
    fill(0x00);
    for (int y = 0; y < H; ++y) {
        pixel(62, y) = 0x01;   // strip 0, last pin of line 9
        pixel(63, y) = 0x81;   // strip 0, first pin of line 10
        pixel(69, y) = 0x01;   // strip 1 column 5, last pin of line 10
        pixel(639, y) = 0x01;  // third pin of the last line
    }
    const std::string out = print(okidata, 0, 0);
    const std::size_t header = 2 + 2 * 10, line = 113 + 350 + 2;
    const std::string blank = zeros(113) + zeros(350) + lineEnd;
    EXPECT_BYTES_AT(out, header + 7 * line, blank);
    EXPECT_BYTES_AT(out, header + 8 * line, zeros(113) + repeat("\x40", 350) + lineEnd);
    EXPECT_BYTES_AT(out, header + 9 * line, zeros(113) + repeat("\x41", 350) + lineEnd);
    EXPECT_BYTES_AT(out, header + 10 * line, blank);
    EXPECT_BYTES_AT(out, header + 91 * line, zeros(113) + repeat("\x04", 350) + lineEnd + jobEnd);
    EXPECT_EQ(out.size(), header + 92 * line + jobEnd.size());
}

// 320 x 200 scaled to fit: two pins a column, two dot columns a row: lines of 400 dots
// after (576 - 400) / 2 = 88 blank ones, and (792 - 640) / 14 = 10 feeds first. A column
// on both pins of the top of a line is 03h in every byte.
TEST_F(OkidataBytes, ScaledToFitEveryByteDoubled) {
    start(cga200, 40);
    fill(0x00);
    for (int y = 0; y < H; ++y) pixel(0, y) = 0x01;
    const std::string out = print(okidata, 0, 1);
    const std::string header = jobStart + repeat(lineEnd, 10);
    EXPECT_BYTES_AT(out, 0, header);
    EXPECT_BYTES_AT(out, header.size(), zeros(88) + repeat("\x03\x03", 400) + lineEnd + zeros(88) + zeros(400) + lineEnd);
    // 640 pins: 91 lines and one of 3.
    EXPECT_EQ(out.size(), header.size() + 88 + 800 + 2 + 91 * (88 + 400 + 2) + jobEnd.size());
}

// In the two fusion strips every line carries the band beyond the top row, 11 blank and
// 11 inked dot columns at the dot's columns, 22 blank ones at the others.
TEST_F(OkidataBytes, FusionBandAfterTheTopRow) {
    start(ega350, 64);  // dots in strips 4 and 5, columns 24 to 39
    fill(0x00);
    const std::string out = print(okidata, 1, 0);
    std::string want = jobStart + repeat(lineEnd, 10);
    int pin = 0;
    std::string line(22, '\0');  // the band of the line being collected
    bool longLine = false;
    for (int x = 0; x < 640; ++x) {
        const int strip = x / 64, c = x % 64;
        const bool fusionStrip = strip == 4 || strip == 5;
        if (fusionStrip && c >= 24 && c < 40)
            for (int i = 11; i < 22; ++i) line[static_cast<std::size_t>(i)] = static_cast<char>(line[static_cast<std::size_t>(i)] | (1 << pin));
        longLine = fusionStrip;  // the line's length is that of its last column
        if (++pin == 7 || x == 639) {
            want += zeros(113) + zeros(350) + (longLine ? escaped(line) : "") + lineEnd;
            line.assign(22, '\0');
            pin = 0;
        }
    }
    want += jobEnd;
    EXPECT_TRUE(out == want) << first_difference(want, out);
}

TEST_F(OkidataBytes, EachStripIsMarkedOnceWhenItIsOut) {
    start(herc348, 48);
    print(okidata, 1, 0);
    std::vector<std::pair<int, int>> marks;
    for (int k = 0; k < 15; ++k) marks.emplace_back(k, 100);
    EXPECT_EQ(progress, marks);
}

TEST_F(OkidataBytes, NoFusionDotsNoPattern) {
    start(ega350, 40);
    const std::string with = print(okidata, 0, 0);
    stereoPass.fusionPattern = nullptr;
    EXPECT_EQ(print(okidata, 0, 0), with);
}

TEST_F(OkidataBytes, ThePortGetsTheFilesBytes) {
    start(cga200, 32);
    const std::string file = print(okidata, 1, 1);
    settings::mutable_for_tests().lpt[2] = dir.file("lpt3.prn");
    bios::start();
    config.port = 2;
    ASSERT_EQ(drive(okidata, 1, 1, nullptr), 1);
    EXPECT_EQ(stereoPass.errorStatus(), 0);
    bios::stop();
    const std::string port = dir.read("lpt3.prn");
    EXPECT_TRUE(port == file) << first_difference(file, port);
}

// ----- what the printer prints -------------------------------------------------------------

// The page by the driver's rules: the picture turned a quarter, its left edge at the top
// of the sheet after the top margin's 7-pin lines, its bottom row at the left after the
// blank margin; the fusion band beyond its top row, the first half blank.
printer_test::DotRaster expectedPage(const PrinterTest& t, int fusionDots, int scale) {
    const int W = t.W, H = t.H, S = t.S;
    const int columnRepeat = scale && W == 320 ? 2 : 1, rowRepeat = scale && H == 200 ? 2 : 1;
    const int top = (792 - columnRepeat * W) / 14 * 7, left = (576 - H * rowRepeat) / 2;
    printer_test::DotRaster page;
    auto put = [&](int x, int along) {
        for (int r = 0; r < columnRepeat; ++r)
            for (int d = 0; d < rowRepeat; ++d) page.add(top + x * columnRepeat + r, left + along * rowRepeat + d, 1);
    };
    for (int x = 0; x < W; ++x) {
        const int strip = x / S, c = x % S - t.fusion.column;
        for (int y = 0; y < H; ++y)
            if (t.strips[static_cast<std::size_t>(strip)][static_cast<std::size_t>(y * S + x % S)] & 1) put(x, H - 1 - y);
        if (fusionDots && (strip == t.fusion.strip || strip == t.fusion.strip + 1) && c >= 0 && c < t.fusion.width)
            for (int i = t.fusion.length / 2; i < t.fusion.length; ++i) put(x, H + i);
    }
    return page;
}

const PageRun runs[] = {
    {"Ega350Dots", ega350, 64, 1, 0},     {"Ega350ScaledNoDots", ega350, 80, 0, 1}, {"Cga200ScaledDots", cga200, 40, 1, 1},
    {"Cga200Dots", cga200, 16, 1, 0},     {"Herc348OddStripsDots", herc348, 80, 1, 1}, {"Herc348Dots", herc348, 72, 1, 0},
    {"Vga480Dots", vga480, 40, 1, 1},
};


class OkidataPage : public PrinterTest, public ::testing::WithParamInterface<PageRun> {};

TEST_P(OkidataPage, PrintsTheStripsDotForDot) {
    const PageRun& run = GetParam();
    start(run.screen, run.stripWidth, static_cast<unsigned>(run.stripWidth * 3 + run.screen.height));
    const DotPage page = printer_test::decodeOkidata(print(okidata, run.fusionDots, run.scale));
    for (const std::string& fault : page.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(page.density, 72);
    EXPECT_EQ(page.formFeeds, 1);
    EXPECT_FALSE(page.printedAfterFeed);
    const auto want = expectedPage(*this, run.fusionDots, run.scale);
    const std::string differences = printer_test::raster_differences(want, page.dots);
    EXPECT_TRUE(differences.empty()) << differences;
    EXPECT_GT(want.dotCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Okidata, OkidataPage, ::testing::ValuesIn(runs),
                         [](const ::testing::TestParamInfo<PageRun>& p) { return std::string(p.param.name); });

// The whole pass to LPT1 and to a disk file: the printer prints the stereogram the pass
// shows afterwards.
TEST_F(OkidataBytes, ThePassPrintsTheStereogramItShows) {
    start(herc348, 72);  // interocular choice 1
    settings::mutable_for_tests().lpt[0] = dir.file("lpt1.prn");
    bios::start();
    config.port = 0;
    ColorMap map;
    setDefaultColorMap(map, 3);  // a two-colour mode
    map.relative = 0;
    for (int toPrinter : {1, 0}) {
        SCOPED_TRACE(toPrinter ? "printer" : "file");
        set_fill_color(1);
        gfx::bar(200, 100, 500, 250);
        script(toPrinter ? "key Enter\n" : "type \"D:\\PAGE\"\nkey Enter\nkey Enter\n");
        makeStereogram(0, 0, W, H, 0, map, okidata, 0, 0, 0, toPrinter, 1);
        bios::stop();
        stripsFromScreen();
        const DotPage page = printer_test::decodeOkidata(dir.read(toPrinter ? "lpt1.prn" : "PAGE.OKI"));
        EXPECT_TRUE(page.faults.empty()) << page.faults.front();
        EXPECT_EQ(page.formFeeds, 1);
        const printer_test::DotRaster want = expectedPage(*this, 0, 0);
        const std::string differences = printer_test::raster_differences(want, page.dots);
        EXPECT_TRUE(differences.empty()) << differences;
        EXPECT_GT(want.dotCount(), 0u);
    }
}

// ----- failures -----------------------------------------------------------------------------

// No room for the line buffer: message 0 (with the pointer shown for it and hidden
// again), the stream closed, the flag set for the pass.
TEST_F(OkidataBytes, NoMemoryForTheLineBuffer) {
    start(ega350, 64);
    std::vector<void*> taken;
    for (std::size_t size = 65536; size >= heap::paragraph; size /= 2)
        while (void* block = heap::alloc(size)) taken.push_back(block);
    dos::File* f = dos::fopen("D:\\OUT.PRN", "wb");
    ASSERT_NE(f, nullptr);
    const int hidden = mouse_hide_count();
    script("snap " + dir.file("shown.png") + "\nkey Enter\n");
    EXPECT_EQ(drive(okidata, 1, 0, f), 0);
    EXPECT_EQ(mouse_hide_count(), hidden);
    EXPECT_NE(stereoPass.errorStatus(), 0);
    EXPECT_EQ(dos::fclose(f), EOF);  // no longer open
    EXPECT_TRUE(progress.empty());
    for (void* block : taken) heap::free(block);

    // The box was message 0: drawn on its own it covers the same pixels.
    script("snap " + dir.file("alone.png") + "\nkey Enter\n");
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(0, &x1, &y1, &x2, &y2, &saved);
    const std::optional<PngImage> shown = read_png(dir.file("shown.png")), alone = read_png(dir.file("alone.png"));
    ASSERT_TRUE(shown && alone);
    int differ = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) differ += shown->at(x, y) != alone->at(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(x2 - x1, 0);

    // With the memory back the next job goes through and gives it all back.
    const uint32_t free = heap::free_above_top();
    print(okidata, 1, 0);
    EXPECT_EQ(heap::free_above_top(), free);
}

// Finishing without a strip (the conversion could not start): the job's frame only.
TEST_F(OkidataBytes, FinishWithoutStrips) {
    start(ega350, 64);
    strips.clear();
    EXPECT_TRUE(print(okidata, 1, 0) == jobStart + repeat(lineEnd, 10) + jobEnd);
}

// S = 64 on 640 x 350: line 36 takes columns 252 to 255 of strip 3 and 256 to 258 of the
// fusion strip 4, so it carries the band, gathered by its last three columns only. The
// band's pins of the earlier columns print nothing, whatever the buffer held before:
// junk in the heap, or the line before built in the same buffer.
TEST_F(OkidataBytes, ALineThatRunsIntoAFusionStripHasABlankBandBeforeIt) {
    start(ega350, 64);
    fill(0x00);
    // Line 35 (columns 245 to 251): all seven pins on the bottom 150 rows, 03h (two
    // pins) on the 200 rows above, which makes the built line long.
    for (int y = 0; y < H; ++y)
        for (int x = 245; x <= (H - 1 - y < 150 ? 251 : 246); ++x) pixel(x, y) = 0x01;
    void* junk = heap::alloc(65536);
    ASSERT_NE(junk, nullptr);
    std::memset(junk, 0xFF, 65536);
    heap::free(junk);
    const std::string out = print(okidata, 1, 0);
    const std::size_t line35 = 2 + 2 * 10 + 35 * (113 + 350 + 2);
    EXPECT_BYTES_AT(out, line35, zeros(113) + repeat("\x7f", 150) + repeat("\x03\x03", 200) + lineEnd);
    EXPECT_BYTES_AT(out, line35 + 113 + 550 + 2, zeros(113) + zeros(350) + zeros(22) + lineEnd);
}

TEST_F(OkidataBytes, AFullDiskIsReported) {
    start(ega350, 40);
    settings::mutable_for_tests().drives[4] = "/dev";  // E:\FULL takes no byte
    dos::init(program_file().c_str());
    dos::File* f = dos::fopen("E:\\FULL", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(drive(okidata, 1, 0, f), 1);
    EXPECT_NE(stereoPass.errorStatus(), 0);
    EXPECT_EQ(progress.size(), strips.size());
}

TEST_F(OkidataBytes, AnAbandonedPrinterGetsNothingMore) {
    start(cga200, 40);
    config.port = 1;  // LPT2: not there, every byte times out
    script("key Esc\n");
    ASSERT_EQ(drive(okidata, 0, 0, nullptr), 1);
    EXPECT_NE(stereoPass.errorStatus(), 0);
    EXPECT_EQ(progress.size(), strips.size());
}

using OkidataDeathTest = PrinterTest;

TEST_F(OkidataDeathTest, AFormatThatIsNotOkidata) {
    start(ega350, 64);
    for (int format : {5, 16, 18}) EXPECT_INTERNAL_ERROR(openOkidata(nullptr, format, 0, 0), "oki93", 88);
}

}  // namespace
