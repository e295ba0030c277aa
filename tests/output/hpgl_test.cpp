// The HP-GL plotter driver: its text against the plotter language, and the plot hp2xx
// draws from it laid over the stereogram it came from, pen colour by pen colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/stereo.h"
#include "output/hpgl.h"
#include "tests/output/printer_fixture.h"
#include "tests/support/png_image.h"
#include "video/gfx/graphics.h"

namespace {

class HpglTest : public DriverTest {};

// ----- the text, worked out by hand ---------------------------------------------------------

TEST_F(HpglTest, StartAndEndOfAPlot) {
    bootMode(4);
    fillPassState(64);
    const Picture p = randomPicture(640, 350, 5);
    const std::string plain = runToFile(19, 0, 0, p);
    const std::string start = "IN;SC0,639,0,349;LT;PU;SP1;PU0,0;";
    EXPECT_EQ(plain.substr(0, start.size()), start);
    const std::string end = "PU0,0;SP0;PG;";
    EXPECT_EQ(plain.substr(plain.size() - end.size()), end);

    // With the dots the scale takes in the band of 22 rows above the picture, and the dots
    // are drawn last, in its upper half: strips 4 and 5, columns 24 .. 39.
    fillPassState(64);
    const std::string dotted = runToFile(19, 1, 0, p);
    const std::string dottedStart = "IN;SC0,639,0,371;LT;PU;SP1;PU0,0;";
    EXPECT_EQ(dotted.substr(0, dottedStart.size()), dottedStart);
    const std::string dottedEnd = "SP1;PU280,371;FT1;RA296,360;PU344,371;FT1;RA360,360;PU0,0;SP0;PG;";
    EXPECT_EQ(dotted.substr(dotted.size() - dottedEnd.size()), dottedEnd);
    EXPECT_EQ(dotted.substr(dottedStart.size(), dotted.size() - dottedStart.size() - dottedEnd.size()),
              plain.substr(start.size(), plain.size() - start.size() - end.size()));
}

TEST_F(HpglTest, RunsOfOneColumnBecomeStrokes) {
    bootMode(4);
    fillPassState(64);
    Picture p = randomPicture(640, 350, 11);
    // Column 0, drawn from the bottom row (y 0) up: rows 349 and 348 inked, then row 300
    // alone, then rows 10 .. 0 to the top. Column 1, drawn downwards, has no ink; column 2
    // is inked from end to end. Odd colours ink, even ones do not; bit 7 is noise.
    for (int y = 0; y < 350; ++y) {
        const bool ink0 = y >= 348 || y == 300 || y <= 10;
        p.at(0, y) = static_cast<uint8_t>(ink0 ? (y % 2 ? 0x85 : 0x0B) : (y % 2 ? 0x8C : 0x02));
        p.at(1, y) = static_cast<uint8_t>(y % 3 ? 0x80 : 0x0E);
        p.at(2, y) = static_cast<uint8_t>(y % 2 ? 0x81 : 0x0F);
    }
    const std::string out = runToFile(19, 0, 0, p);
    const std::string start = "IN;SC0,639,0,349;LT;PU;SP1;PU0,0;";
    const std::string columns =
        "PU0,0;PU0,0;PD0,1;PU0,49;PD0,49;PU0,339;PD0,349;"  // column 0, upwards
        "PU1,349;"                                           // column 1, downwards, no ink
        "PU2,0;PU2,0;PD2,349;";                              // column 2, upwards, all ink
    EXPECT_EQ(out.substr(0, start.size() + columns.size()), start + columns);
    // The serpentine goes on across the strips: strip 1 begins with plotter column 64,
    // drawn from the bottom, since 64 columns reversed the direction an even number of times.
    const std::size_t strip1 = out.find("PU64,");
    ASSERT_NE(strip1, std::string::npos);
    EXPECT_EQ(out.substr(strip1, 7), "PU64,0;");
}

TEST_F(HpglTest, ABlankPlotIsTheSerpentineOfMovesAlone) {
    // Without ink every plotter column is only the move to its first row: bottom, top,
    // bottom ... across all strips; with four pens each strip is retraced once per pen.
    struct Case {
        int mode, stripWidth, format;
    };
    for (const Case c : {Case{4, 64, 19}, Case{4, 64, 20}, Case{0, 40, 19}}) {
        bootMode(c.mode);
        fillPassState(c.stripWidth);
        Picture p = randomPicture(screen_width(), screen_height(), 17);
        for (uint8_t& d : p.dots) d &= 0x8E;
        const int h = screen_height(), xRepeat = screen_width() == 320 ? 2 : 1;
        const int pens = c.format == 20 ? 4 : 1, columns = c.stripWidth * xRepeat;
        std::string expected = "IN;SC0," + std::to_string(screen_width() * xRepeat - 1) + ",0," +
                               std::to_string(h - 1) + ";LT;PU;SP1;PU0,0;";
        for (int strip = 0; strip < screen_width() / c.stripWidth; ++strip)
            for (int pen = 1; pen <= pens; ++pen) {
                if (pens > 1) expected += "PU;SP" + std::to_string(pen) + ";";
                for (int j = strip * columns; j < (strip + 1) * columns; ++j)
                    expected += "PU" + std::to_string(j) + "," + std::to_string(j % 2 ? h - 1 : 0) + ";";
            }
        expected += "PU0,0;SP0;PG;";
        const std::string out = runToFile(c.format, 0, 0, p);
        EXPECT_EQ(out.size(), expected.size()) << c.format;
        EXPECT_TRUE(out == expected) << c.format;
    }
}

TEST_F(HpglTest, FourPensShareOutTheOddColours) {
    bootMode(4);
    fillPassState(64);
    Picture p = randomPicture(640, 350, 13);
    // Column 0 from the bottom: ten rows each of colours 1, 3, 5, 7 and 9, then no ink.
    const uint8_t colours[] = {1, 3, 5, 7, 9};
    for (int y = 0; y < 350; ++y) {
        const int block = (349 - y) / 10;
        p.at(0, y) = block < 5 ? colours[block] : static_cast<uint8_t>(2 * (y % 8));
    }
    const std::string out = runToFile(20, 0, 0, p);
    // Each pen retraces the strip from its first column: pen 1 takes 1 and 9, pen 2 takes 3,
    // pen 3 takes 5, pen 4 takes 7.
    const std::string expected[] = {
        "PU;SP1;PU0,0;PU0,0;PD0,9;PU0,40;PD0,49;PU1,349;",
        "PU;SP2;PU0,0;PU0,10;PD0,19;PU1,349;",
        "PU;SP3;PU0,0;PU0,20;PD0,29;PU1,349;",
        "PU;SP4;PU0,0;PU0,30;PD0,39;PU1,349;",
    };
    const std::string start = "IN;SC0,639,0,349;LT;PU;SP1;PU0,0;";
    ASSERT_EQ(out.substr(0, start.size()), start);
    std::size_t at = start.size();
    for (const std::string& pass : expected) {
        at = out.find(pass.substr(0, 7), at);
        ASSERT_NE(at, std::string::npos) << pass;
        EXPECT_EQ(out.substr(at, pass.size()), pass);
    }
    EXPECT_EQ(out.find("PU;SP1;", at), out.find("PU;SP1;PU64,0;"));  // the next strip, pen 1 again
}

TEST_F(HpglTest, AFormatOutsideTheDriversRowsIsAnInternalError) {
    bootMode(4);
    fillPassState(64);
    EXPECT_INTERNAL_ERROR(openHpgl(nullptr, 21, 0, 0), "hpgl", 77);
    EXPECT_INTERNAL_ERROR(openHpgl(nullptr, 12, 0, 0), "hpgl", 77);
}

TEST_F(HpglTest, AFailedWriteStopsTheOutputButNotTheStrips) {
    bootMode(4);
    fillPassState(64);
    dos::File* f = streamTakingNoBytes();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(openHpgl(f, 20, 1, 0), 1);
    sendStrips(randomPicture(640, 350, 3));
    EXPECT_NE(stereoPass.errorStatus(), 0);
    EXPECT_EQ(progress.size(), 10u);
    EXPECT_EQ(dir.read("OLD.OUT"), "old");
}

TEST_F(HpglTest, AFullDiskIsAFailedOutput) {
    for (bool withStrips : {false, true}) {
        bootMode(4);
        fillPassState(64);
        dos::File* f = openOnFullDisk();
        if (!f) GTEST_SKIP() << "no /dev/full";
        ASSERT_EQ(openHpgl(f, 19, 1, 0), 1);
        // Without strips the few bytes wait in the stream's buffer until it is closed.
        if (withStrips) sendStrips(randomPicture(640, 350, 1));
        else stereoPass.finish();
        EXPECT_NE(stereoPass.errorStatus(), 0) << withStrips;
    }
}

// ----- the plot hp2xx draws -------------------------------------------------------------------

// hp2xx leaves out a pen-down to the point where the pen already is, which a plotter
// draws as a dot; for the picture such a dot becomes a stroke a quarter unit long.
std::string dotsAsShortStrokes(const std::string& hpgl) {
    std::string out, previous;
    std::size_t from = 0;
    for (std::size_t end = hpgl.find(';'); end != std::string::npos; from = end + 1, end = hpgl.find(';', from)) {
        std::string command = hpgl.substr(from, end - from);
        if (command.size() > 2 && command.compare(0, 2, "PD") == 0 && previous.size() > 2 &&
            previous.compare(0, 2, "PU") == 0 && command.substr(2) == previous.substr(2))
            command += ".25";
        out += command + ";";
        previous = command;
    }
    return out + hpgl.substr(from);
}

// Pen colours as hp2xx draws them with -c 1234: pen 1 black, 2 red, 3 green, 4 blue.
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t pen_colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// A plot drawn by hp2xx at 4 pixels a user unit with thin pens, and where its user units
// lie, measured on a plot of a frame with the same scale.
class Plot {
public:
    bool ok = false;
    std::string fault;

    Plot(const TempDir& dir, const std::string& hpgl, int xExtent, int yExtent)
        : xExtent_(xExtent), yExtent_(yExtent) {
        const std::string frame = "IN;SC0," + std::to_string(xExtent - 1) + ",0," + std::to_string(yExtent - 1) +
                                  ";SP1;PU0,0;PD0," + std::to_string(yExtent - 1) + ";PU" + std::to_string(xExtent - 1) +
                                  ",0;PD" + std::to_string(xExtent - 1) + "," + std::to_string(yExtent - 1) +
                                  ";PU0,0;PD" + std::to_string(xExtent - 1) + ",0;SP0;";
        std::optional<PngImage> frameImage = draw(dir, "frame", frame);
        std::optional<PngImage> plotImage = draw(dir, "plot", dotsAsShortStrokes(hpgl));
        if (!frameImage || !plotImage) return;
        image_ = *plotImage;
        // The frame's left and right strokes are the columns of x = 0 and x = X - 1, its
        // bottom stroke the row of y = 0; the top of the scale is as far above.
        left_ = densestColumn(*frameImage, 0, frameImage->width / 2);
        right_ = densestColumn(*frameImage, frameImage->width / 2, frameImage->width);
        bottom_ = densestRow(*frameImage);
        ok = true;
    }

    // The colours within a pixel of the centre of user unit x, y.
    std::vector<uint32_t> coloursAt(int x, int y) const {
        const double scale = (right_ - left_) / double(xExtent_ - 1);
        const int cx = static_cast<int>(std::lround(left_ + x * scale));
        const int cy = static_cast<int>(std::lround(bottom_ - y * scale));
        std::vector<uint32_t> colours;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = cx + dx, py = cy + dy;
                if (px < 0 || py < 0 || px >= image_.width || py >= image_.height) continue;
                const uint32_t c = image_.at(px, py);
                if (c != white && std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
            }
        return colours;
    }

private:
    int xExtent_, yExtent_;
    PngImage image_;
    int left_ = 0, right_ = 0, bottom_ = 0;

    // User units map on 40 plotter units each (P2 at X - 1, Y - 1 units); the range shown
    // is half a unit wider all round, drawn 1/4 mm a unit at 406.4 dpi: 4 pixels a unit.
    std::optional<PngImage> draw(const TempDir& dir, const std::string& name, const std::string& hpgl) {
        dir.write(name + ".pgl", hpgl);
        const auto n = [](double v) { return std::to_string(v); };
        const ProgramRun run = run_program(
            {"/usr/bin/hp2xx", "-q", "-m", "png", "-c", "1234", "-p", "1111", "-W", n((xExtent_ - 1) * 40.0), "-H",
             n((yExtent_ - 1) * 40.0), "-x", "-20", "-X", n(xExtent_ * 40.0 - 20), "-y", "-20", "-Y",
             n(yExtent_ * 40.0 - 20), "-w", n(xExtent_ / 4.0), "-h", n(yExtent_ / 4.0), "-d", "406.4", "-f",
             name + ".png", name + ".pgl"},
            {}, dir.path());
        if (run.exit_code != 0) {
            fault = "hp2xx: " + run.out + run.err;
            return std::nullopt;
        }
        std::optional<PngImage> image = read_png(dir.file(name + ".png"));
        if (!image) fault = "no picture from hp2xx";
        return image;
    }
    static int densestColumn(const PngImage& image, int from, int to) {
        int best = from, bestCount = -1;
        for (int x = from; x < to; ++x) {
            int count = 0;
            for (int y = 0; y < image.height; ++y) count += image.at(x, y) != white;
            if (count > bestCount) best = x, bestCount = count;
        }
        return best;
    }
    static int densestRow(const PngImage& image) {
        int best = 0, bestCount = -1;
        for (int y = image.height / 2; y < image.height; ++y) {
            int count = 0;
            for (int x = 0; x < image.width; ++x) count += image.at(x, y) != white;
            if (count > bestCount) best = y, bestCount = count;
        }
        return best;
    }
};

// Cells of the plot that differ from the stereogram, the first one described. Picture
// pixel (x / xRepeat, H - 1 - y) is user unit x, y; odd colours ink, with pen
// (colour AND penMask) / 2 + 1. Above the picture, the dots fill the upper half of the
// band (the cells on a rectangle's edge may go either way).
int plotDifferences(const Plot& plot, const Picture& p, const std::vector<bool>& covered, int s, const Fusion& f,
                    bool dots, int pens, std::string& first) {
    const int xRepeat = p.width == 320 ? 2 : 1, penMask = pens == 4 ? 6 : 0;
    const int yExtent = p.height + (dots ? f.length : 0);
    int count = 0;
    for (int x = 0; x < p.width * xRepeat; ++x)
        for (int y = 0; y < yExtent; ++y) {
            int pen = 0;  // 0 = no ink, -1 = either
            if (y < p.height) {
                const int px = x / xRepeat, py = p.height - 1 - y;
                if (!covered.empty() && covered[static_cast<std::size_t>(py) * p.width + px]) continue;
                const uint8_t v = shownNumber(p.at(px, py));  // the pens draw what the screen shows
                pen = v & 1 ? (v & penMask) / 2 + 1 : 0;
            } else {
                const int top = yExtent - 1, low = top - f.length / 2;
                for (int strip : {f.strip, f.strip + 1}) {
                    const int x0 = xRepeat * (strip * s + f.column), x1 = x0 + f.width * xRepeat;
                    if (x > x0 && x < x1 && y > low && y < top) pen = 1;
                    else if (x >= x0 && x <= x1 && y >= low && y <= top) pen = -1;
                }
            }
            if (pen < 0) continue;
            const std::vector<uint32_t> seen = plot.coloursAt(x, y);
            const bool right = pen == 0 ? seen.empty() : seen.size() == 1 && seen[0] == pen_colours[pen - 1];
            if (right) continue;
            if (count++ == 0)
                first = "unit " + std::to_string(x) + ", " + std::to_string(y) + ": pen " + std::to_string(pen) +
                        " expected, " + std::to_string(seen.size()) + " colours seen";
        }
    return count;
}

struct PlotCase {
    const char* name;
    int mode, stripWidth, format, showFusionDots;
};
const PlotCase plot_cases[] = {
    // name, mode, S, format, dots
    {"1 pen 640x350", 4, 64, 19, 1},
    {"1 pen 320x200: every column twice", 0, 40, 19, 1},
    {"4 pens 640x480", 5, 80, 20, 1},
    {"4 pens 720x348, odd number of strips", 6, 48, 20, 1},
    {"4 pens 640x200 without dots", 1, 40, 20, 0},
};

TEST_F(HpglTest, Hp2xxDrawsTheStereogram) {
    for (const PlotCase& c : plot_cases) {
        SCOPED_TRACE(c.name);
        bootMode(c.mode);
        fillPassState(c.stripWidth);
        const Picture p = randomPicture(screen_width(), screen_height(), static_cast<uint32_t>(c.mode + 100));
        const std::string out = runToFile(c.format, c.showFusionDots, 0, p);
        const int xExtent = screen_width() == 320 ? 640 : screen_width();
        const int yExtent = screen_height() + (c.showFusionDots ? fusion.length : 0);
        const Plot plot(dir, out, xExtent, yExtent);
        ASSERT_TRUE(plot.ok) << plot.fault;
        std::string first;
        EXPECT_EQ(plotDifferences(plot, p, {}, c.stripWidth, fusion, c.showFusionDots != 0,
                                  c.format == 20 ? 4 : 1, first),
                  0)
            << first;
    }
}

// ----- through the pass, to the plotter ---------------------------------------------------------

TEST_F(HpglTest, AStereogramSentToTheFourPenPlotterIsDrawnAsShown) {
    bootMode(4);
    attachPrinter();
    boxAndDisc(3, 100, 60, 299, 219, 5, 440, 200, 110, 80);
    ColorMap map;
    setDefaultColorMap(map, 16);
    map.relative = 0;
    script("key Enter\n");
    makeStereogram(0, 0, 640, 350, 0, map, 20, 0, 1, 0, 1, 1);  // S = 64
    ASSERT_EQ(stereoPass.errorStatus(), 0);

    const vga::Geometry& g = vga::geometry();
    const Picture shown{g.width, g.height, std::vector<uint8_t>(vga::pixels(), vga::pixels() + g.width * g.height)};
    // The two dots the pass draws on the screen, centred at (288, 10) and (352, 10) with
    // radii 7 and 5, are not part of the plot's picture.
    std::vector<bool> covered(640u * 350, false);
    for (int y = 0; y <= 17; ++y)
        for (int x = 278; x <= 362; ++x) covered[static_cast<std::size_t>(y) * 640 + x] = true;
    const Plot plot(dir, readHost(dir.file("lpt1.prn")), 640, 372);
    ASSERT_TRUE(plot.ok) << plot.fault;
    std::string first;
    EXPECT_EQ(plotDifferences(plot, shown, covered, 64, fusionFor(640, 350, 64), true, 4, first), 0) << first;
}

}  // namespace
