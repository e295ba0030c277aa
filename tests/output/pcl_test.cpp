// The HP PCL driver: its bytes against the printer language, and the page a LaserJet,
// DeskJet or ThinkJet would print from them, read back by tests/output/pcl_reader.h and
// laid over the stereogram it came from.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/stereo.h"
#include "output/pcl.h"
#include "platform/heap/heap.h"
#include "tests/output/printer_fixture.h"
#include "tests/output/pcl_reader.h"
#include "tests/support/png_image.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"

namespace {

using pcl_reader::Model;
using pcl_reader::Printer;
using pcl_reader::Sheet;

const std::string esc = "\x1b";

// The raster rows of a stream (ESC*b#W and its data), in order.
std::vector<std::string> rasterRows(const std::string& bytes) {
    std::vector<std::string> rows;
    const std::string prefix = esc + "*b";
    for (std::size_t at = bytes.find(prefix); at != std::string::npos; at = bytes.find(prefix, at)) {
        std::size_t digits = at + prefix.size();
        std::size_t w = bytes.find('W', digits);
        const std::size_t length = std::stoul(bytes.substr(digits, w - digits));
        rows.push_back(bytes.substr(w + 1, length));
        at = w + 1 + length;
    }
    return rows;
}

std::string hexOf(const std::string& bytes) {
    std::string out;
    char h[4];
    for (unsigned char b : bytes) {
        std::snprintf(h, sizeof h, "%02X ", b);
        out += h;
    }
    return out;
}

// How a page should carry a picture, worked out from the printer geometry: resolution,
// dots along a raster row per pixel, identical rows per strip column, bytes of a row
// without a dot, and where the raster starts (1/300 inch on the LaserJet, line feeds
// on the ThinkJet).
struct Layout {
    int resolution, dotRepeat, rowRepeat, rowBytes, x, y;
};

// The sheet expected for a picture: strip column after strip column from the top of the
// page, each a raster row from the picture's bottom row (left) to its top row (right),
// the fusion dots beyond the top row after a byte boundary: a gap of half the band,
// then the mark. 2 = not compared (a picture pixel marked as covered on the screen).
std::vector<uint8_t> expectedSheet(const Sheet& like, const Picture& p, const std::vector<bool>& covered, int s,
                                   const Fusion& f, bool dots, const Layout& l, Model model) {
    std::vector<uint8_t> ink(like.ink.size(), 0);
    const int across = model == Model::laserjet ? 300 / l.resolution : 1;
    const int down = across;
    const int rowY = model == Model::laserjet ? l.y : l.y * 16;  // ThinkJet: 16 dot rows a line feed
    const int left = model == Model::laserjet ? l.x : 0;
    auto mark = [&](int bit, int rowIndex, uint8_t value) {
        for (int dy = 0; dy < down; ++dy)
            for (int dx = 0; dx < across; ++dx) {
                const std::size_t at = static_cast<std::size_t>(rowY + rowIndex * down + dy) * like.width + left +
                                       bit * across + dx;
                ink.at(at) = value;
            }
    };
    for (int px = 0; px < p.width; ++px) {
        const int strip = px / s, c = px % s;
        const bool dotColumn = dots && (strip == f.strip || strip == f.strip + 1) && c >= f.column &&
                               c < f.column + f.width;
        for (int rr = 0; rr < l.rowRepeat; ++rr) {
            const int rowIndex = px * l.rowRepeat + rr;
            for (int py = 0; py < p.height; ++py) {
                const uint8_t value = covered.empty() || !covered[static_cast<std::size_t>(py) * p.width + px]
                                          ? static_cast<uint8_t>(p.inked(px, py))
                                          : uint8_t{2};
                for (int d = 0; d < l.dotRepeat; ++d) mark((p.height - 1 - py) * l.dotRepeat + d, rowIndex, value);
            }
            if (dotColumn)
                for (int bit = f.length / 2 * l.dotRepeat; bit < f.length * l.dotRepeat; ++bit)
                    mark(l.rowBytes * 8 + bit, rowIndex, 1);
        }
    }
    return ink;
}

// Dots that differ between the sheet and the expectation; the first one described.
int differences(const Sheet& sheet, const std::vector<uint8_t>& expected, std::string& first) {
    int count = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == 2 || expected[i] == sheet.ink[i]) continue;
        if (count++ == 0)
            first = "dot " + std::to_string(i % sheet.width) + ", " + std::to_string(i / sheet.width) + " is " +
                    std::to_string(sheet.ink[i]);
    }
    return count;
}

class PclTest : public DriverTest {};

// ----- the bytes, worked out by hand -------------------------------------------------------

// A picture whose first two columns are known: column 0 inked only in its bottom row,
// column 1 only in its top row; odd colour numbers ink, even ones do not, bit 7 is noise.
Picture twoKnownColumns(int w, int h) {
    Picture p = randomPicture(w, h, 7);
    for (int y = 0; y < h; ++y) {
        p.at(0, y) = static_cast<uint8_t>(y == h - 1 ? 0x83 : 0x8E);
        p.at(1, y) = static_cast<uint8_t>(y == 0 ? 0x0F : 0x02);
    }
    return p;
}

TEST_F(PclTest, LaserJetScaledOn320x200) {
    bootMode(0);
    fillPassState(40);  // 8 strips: the dots in columns 16 .. 23 of strips 3 and 4
    const Picture p = twoKnownColumns(320, 200);
    const uint32_t freeBefore = heap::free_above_top();
    const std::string out = runToFile(11, 1, 1, p);
    EXPECT_EQ(heap::free_above_top(), freeBefore);  // the row buffers were given back

    // 150 dpi, 5 dots a pixel along the row, 4 rows a column: 1000 dots = 125 bytes a row,
    // x = (2400 - 2000) / 2 = 200 and y = (3000 - 2560) / 2 = 220.
    const std::string header = esc + "*rB" + esc + "E" + esc + "*t150R" + esc + "*p200x220Y" + esc + "*r1A";
    ASSERT_EQ(out.substr(0, header.size()), header);
    const std::string bottomOnly = "\xF8" + std::string(124, '\0');  // 5 bits of the bottom row
    const std::string topOnly = std::string(124, '\0') + "\x1F";     // 5 bits of the top row
    std::string expectedStart = header;
    for (int r = 0; r < 4; ++r) expectedStart += esc + "*b125W" + bottomOnly;
    for (int r = 0; r < 4; ++r) expectedStart += esc + "*b125W" + topOnly;
    EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart);
    const std::string trailer = esc + "*rB" + esc + "E";
    EXPECT_EQ(out.substr(out.size() - trailer.size()), trailer);

    // Every column 4 rows; the dot columns 8 bytes longer: a band of 12 rows x 5 dots,
    // 30 blank and 30 inked, completed to 64 bits.
    const std::vector<std::string> rows = rasterRows(out);
    ASSERT_EQ(rows.size(), 320u * 4);
    const std::string dot("\x00\x00\x00\x03\xFF\xFF\xFF\xF0", 8);
    for (int px = 0; px < 320; ++px) {
        const int strip = px / 40, c = px % 40;
        const bool dotColumn = (strip == 3 || strip == 4) && c >= 16 && c < 24;
        for (int r = 0; r < 4; ++r) {
            const std::string& row = rows[static_cast<std::size_t>(px * 4 + r)];
            ASSERT_EQ(row.size(), dotColumn ? 133u : 125u) << px;
            if (dotColumn) {
                EXPECT_EQ(hexOf(row.substr(125)), hexOf(dot)) << px;
            }
        }
    }
    // Every strip marked done, in order.
    ASSERT_EQ(progress.size(), 8u);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(progress[static_cast<std::size_t>(k)], std::make_pair(k, 100));
    EXPECT_EQ(out.size(), header.size() + 320u * 4 * (7 + 125) + 2u * 8 * 4 * 8 + trailer.size());
}

TEST_F(PclTest, ARowWhoseDotsDoNotFillItsLastByteEndsInZeroBits) {
    // 640 x 350 scaled: 3 dots a pixel, 1050 dots in 132 bytes; the top row's three dots
    // are the last three bits before six zero bits.
    bootMode(4);
    fillPassState(64);
    const Picture p = twoKnownColumns(640, 350);
    const std::vector<std::string> rows = rasterRows(runToFile(10, 0, 1, p));
    ASSERT_EQ(rows.size(), 640u * 2);
    EXPECT_EQ(hexOf(rows[0].substr(0, 2)), "E0 00 ");
    EXPECT_EQ(hexOf(rows[2]), hexOf(std::string(130, '\0') + "\x01\xC0"));
    for (const std::string& row : rows) EXPECT_EQ(row.size(), 132u);  // no dots asked for
    // The row of a fusion dot: 22 rows of 3 dots after the picture's 132 bytes.
    fillPassState(64);
    const std::vector<std::string> withDots = rasterRows(runToFile(10, 1, 1, p));
    const std::size_t dotRow = (4 * 64 + 24) * 2;  // strip 4, column 24
    ASSERT_EQ(withDots[dotRow].size(), 141u);
    EXPECT_EQ(hexOf(withDots[dotRow].substr(132)), hexOf(std::string("\0\0\0\0\x7F\xFF\xFF\xFF\xC0", 9)));
}

TEST_F(PclTest, ThinkJetHeader) {
    // 640 x 350 without scaling: 2 dots a pixel, one row a column, 13 line feeds.
    bootMode(4);
    fillPassState(64);
    const Picture p = twoKnownColumns(640, 350);
    const std::string out = runToFile(12, 0, 0, p);
    const std::string header = esc + "E" + std::string(13, '\n') + esc + "*rA" + esc + "*r1280S";
    ASSERT_EQ(out.substr(0, header.size()), header);
    EXPECT_EQ(out.substr(header.size(), 6 + 88), esc + "*b88W" + "\xC0" + std::string(87, '\0'));
    EXPECT_EQ(out.substr(out.size() - 6), esc + "*rB" + esc + "E");
    EXPECT_EQ(rasterRows(out).size(), 640u);
}

// ----- the page a printer makes of it --------------------------------------------------------

struct PageCase {
    const char* name;
    int mode, stripWidth, format, scaleToFit, showFusionDots;
    Layout layout;  // worked out by hand from the page geometry
};

const PageCase page_cases[] = {
    // name, mode, S, format, scale, dots, {resolution, dotRepeat, rowRepeat, rowBytes, x, y}
    {"LaserJet 320x200 scaled", 0, 40, 11, 1, 1, {150, 5, 4, 125, 200, 220}},
    {"DeskJet 320x200 at 75 dpi", 0, 16, 10, 0, 1, {75, 1, 1, 25, 800, 860}},
    {"LaserJet 640x200 scaled", 1, 40, 11, 1, 1, {150, 5, 2, 125, 200, 220}},
    {"LaserJet 640x350 scaled", 4, 64, 11, 1, 1, {150, 3, 2, 132, 150, 220}},
    {"DeskJet 640x480 scaled halves to 75 dpi", 5, 80, 10, 1, 1, {75, 1, 1, 60, 240, 220}},
    {"LaserJet 720x348 scaled", 6, 48, 11, 1, 1, {150, 3, 2, 131, 156, 60}},
    {"DeskJet 720x348 at 75 dpi", 6, 80, 10, 0, 0, {75, 1, 1, 44, 504, 60}},
    // ThinkJet: y is the number of line feeds before the raster.
    {"ThinkJet 640x350", 4, 64, 12, 0, 1, {150, 2, 1, 88, 0, 13}},
    {"ThinkJet 320x200 scaled", 0, 40, 12, 1, 1, {150, 5, 2, 125, 0, 23}},
    {"ThinkJet 720x348 scaled", 6, 48, 12, 1, 1, {150, 3, 1, 131, 0, 10}},
    {"ThinkJet 640x480 scaled", 5, 64, 12, 1, 0, {150, 2, 1, 120, 0, 13}},
};

TEST_F(PclTest, ThePrintedPageIsTheStereogram) {
    for (const PageCase& c : page_cases) {
        SCOPED_TRACE(c.name);
        bootMode(c.mode);
        fillPassState(c.stripWidth);
        const Picture p = randomPicture(screen_width(), screen_height(), static_cast<uint32_t>(c.mode * 31 + c.format));
        const std::string out = runToFile(c.format, c.showFusionDots, c.scaleToFit, p);
        const Layout& l = c.layout;
        const Model model = c.format == 12 ? Model::thinkjet : Model::laserjet;

        const std::string header =
            model == Model::laserjet
                ? esc + "*rB" + esc + "E" + esc + "*t" + std::to_string(l.resolution) + "R" + esc + "*p" +
                      std::to_string(l.x) + "x" + std::to_string(l.y) + "Y" + esc + "*r1A"
                : esc + "E" + std::string(static_cast<std::size_t>(l.y), '\n') + esc + "*rA" + esc + "*r1280S";
        EXPECT_EQ(out.substr(0, header.size()), header);

        Printer printer(model);
        ASSERT_TRUE(printer.feed(out)) << printer.fault();
        EXPECT_FALSE(printer.pending());  // the closing reset printed the sheet
        ASSERT_EQ(printer.sheets().size(), 1u);
        const Sheet& sheet = printer.sheets()[0];
        EXPECT_EQ(sheet.rows, screen_width() * l.rowRepeat);
        const std::vector<uint8_t> expected =
            expectedSheet(sheet, p, {}, c.stripWidth, fusion, c.showFusionDots != 0, l, model);
        std::string first;
        EXPECT_EQ(differences(sheet, expected, first), 0) << first;
    }
}

// ----- through the pass, to the printer --------------------------------------------------------

// The picture pixels under the two fusion dots the pass draws on the screen (centred at
// ((W -/+ S) / 2, 2 ry) with radii rx = (14 W + 640) / 1280 and ry = (14 H + 480) / 960).
std::vector<bool> screenDotCover(int w, int h, int s) {
    std::vector<bool> covered(static_cast<std::size_t>(w) * h, false);
    const int rx = (w * 14 + 640) / 1280, ry = (h * 14 + 480) / 960;
    for (int cx : {(w - s) / 2, (w + s) / 2})
        for (int y = ry - 2; y <= 3 * ry + 2; ++y)
            for (int x = cx - rx - 2; x <= cx + rx + 2; ++x)
                if (x >= 0 && x < w && y >= 0 && y < h) covered[static_cast<std::size_t>(y) * w + x] = true;
    return covered;
}

Picture screenPicture() {
    const vga::Geometry& g = vga::geometry();
    return Picture{g.width, g.height, std::vector<uint8_t>(vga::pixels(), vga::pixels() + g.width * g.height)};
}

ColorMap levelsAsColours() {
    ColorMap map;
    setDefaultColorMap(map, num_colors());
    map.relative = 0;
    return map;
}

TEST_F(PclTest, AStereogramSentToTheLaserJetPrintsAsShown) {
    bootMode(0);
    attachPrinter();
    // A raised box and a raised disc in the 4-colour mode.
    boxAndDisc(2, 40, 40, 139, 159, 3, 220, 110, 50, 40);
    script("key Enter\n");
    makeStereogram(0, 0, 320, 200, 0, levelsAsColours(), 11, 0, 1, 1, 1, 2);  // S = 40
    ASSERT_EQ(stereoPass.errorStatus(), 0);

    const Picture shown = screenPicture();
    int inked = 0;
    for (uint8_t d : shown.dots) inked += d & 1;
    ASSERT_GT(inked, 320 * 200 / 5);  // a stereogram is on the screen
    Printer printer(Model::laserjet);
    ASSERT_TRUE(printer.feed(readHost(dir.file("lpt1.prn")))) << printer.fault();
    ASSERT_EQ(printer.sheets().size(), 1u);
    const Sheet& sheet = printer.sheets()[0];
    const std::vector<uint8_t> expected = expectedSheet(sheet, shown, screenDotCover(320, 200, 40), 40,
                                                        fusionFor(320, 200, 40), true, {150, 5, 4, 125, 200, 220},
                                                        Model::laserjet);
    std::string first;
    EXPECT_EQ(differences(sheet, expected, first), 0) << first;
}

TEST_F(PclTest, ThePrinterGetsTheBytesOfTheFile) {
    bootMode(4);
    attachPrinter();
    const Picture p = randomPicture(640, 350, 99);
    for (int format : {11, 12}) {
        fillPassState(64);
        const std::string file = runToFile(format, 1, 1, p);
        const std::string before = readHost(dir.file("lpt1.prn"));
        fillPassState(64);
        ASSERT_EQ(outputFormats[static_cast<std::size_t>(format)].open(nullptr, format, 1, 1), 1);
        sendStrips(p);
        EXPECT_EQ(stereoPass.errorStatus(), 0);
        const std::string printed = readHost(dir.file("lpt1.prn")).substr(before.size());
        EXPECT_EQ(printed.size(), file.size()) << format;
        EXPECT_TRUE(printed == file) << format;
    }
}

// ----- failures -------------------------------------------------------------------------------

TEST_F(PclTest, AFailedWriteStopsTheOutputButNotTheStrips) {
    bootMode(0);
    fillPassState(40);
    dos::File* f = streamTakingNoBytes();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(openPcl(f, 11, 1, 1), 1);
    EXPECT_NE(stereoPass.errorStatus(), 0);
    sendStrips(randomPicture(320, 200, 3));
    EXPECT_NE(stereoPass.errorStatus(), 0);
    EXPECT_EQ(progress.size(), 8u);
    EXPECT_EQ(dir.read("OLD.OUT"), "old");
}

TEST_F(PclTest, AFullDiskIsAFailedOutput) {
    for (int format : {11, 12}) {
        for (bool withStrips : {false, true}) {
            bootMode(0);
            fillPassState(40);
            dos::File* f = openOnFullDisk();
            if (!f) GTEST_SKIP() << "no /dev/full";
            ASSERT_EQ(outputFormats[static_cast<std::size_t>(format)].open(f, format, 1, 1), 1);
            // Without strips (the pass finishes a driver whose picture could not be made)
            // the few bytes wait in the stream's buffer until the file is closed.
            if (withStrips) sendStrips(randomPicture(320, 200, 1));
            else stereoPass.finish();
            EXPECT_NE(stereoPass.errorStatus(), 0) << format << " " << withStrips;
        }
    }
}

TEST_F(PclTest, WithoutMemoryForTheRowsTheOpenGivesUp) {
    for (OpenOperation open : {openPcl, openThinkJet}) {
        bootMode(0);
        fillPassState(40);
        dos::File* f = dos::fopen("D:\\OUT.PRN", "wb");
        ASSERT_NE(f, nullptr);
        std::vector<void*> taken;
        while (void* b = heap::alloc(64)) taken.push_back(b);
        // The box is photographed while it waits, then closed.
        script("snap " + dir.file("shown.png") + "\nkey Enter\n");
        EXPECT_EQ(open(f, open == openPcl ? 10 : 12, 1, 1), 0);
        EXPECT_NE(stereoPass.errorStatus(), 0);  // so the pass removes the file
        EXPECT_EQ(dos::fclose(f), EOF);          // already closed by the driver
        for (void* b : taken) heap::free(b);

        // It was message 0: that box drawn on its own covers the same pixels.
        script("snap " + dir.file("alone.png") + "\nkey Enter\n");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        show_message(0, &x1, &y1, &x2, &y2);
        const std::optional<PngImage> shown = read_png(dir.file("shown.png"));
        const std::optional<PngImage> alone = read_png(dir.file("alone.png"));
        ASSERT_TRUE(shown && alone);
        int differing = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) differing += shown->at(x, y) != alone->at(x, y);
        EXPECT_GT(x2 - x1, 0);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PclTest, TheMessageShowsThePointerAndHidesItAgain) {
    Machine m;
    m.mode = 0;
    boot(m);
    ASSERT_EQ(mouse_in_use(), 1);
    fillPassState(40);
    script("key Enter\n");
    std::vector<void*> taken;
    while (void* b = heap::alloc(64)) taken.push_back(b);
    mouse_hide();  // as the pass does before it opens the driver
    const int hidden = mouse_hide_count();
    EXPECT_EQ(openPcl(nullptr, 11, 0, 1), 0);  // 4 rows of 133 bytes do not fit
    EXPECT_EQ(mouse_hide_count(), hidden);
    mouse_show();
    for (void* b : taken) heap::free(b);
}

TEST_F(PclTest, AFormatOutsideTheDriversRowsIsAnInternalError) {
    bootMode(0);
    fillPassState(40);
    EXPECT_INTERNAL_ERROR(openPcl(nullptr, 12, 0, 0), "pcl", 112);
    EXPECT_INTERNAL_ERROR(openPcl(nullptr, 9, 0, 0), "pcl", 112);
    EXPECT_INTERNAL_ERROR(openThinkJet(nullptr, 11, 0, 0), "pcl", 167);
}

}  // namespace
