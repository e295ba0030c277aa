// Text objects drawn in both fonts at the smallest and the largest size, checked against
// the strokes read from the font files themselves: each letter is its glyph, scaled by
// the size, stamped with the brush of its stroke width, its capitals filling its box.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/model/text_shapes.h"
#include "draw/screen/busy_clock.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/editor_fixture.h"
#include "platform/little_endian.h"

namespace {

// n / d to the nearest integer, halves away from zero (d > 0).
int nearest(long long n, long long d) { return static_cast<int>(n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d))); }

// A stroked font file, read at the offsets its format gives: header, one 8-byte record
// per character, points as two signed bytes with (-128, -128) lifting the pen.
struct FontFile {
    std::vector<uint8_t> bytes;
    int first = 0, count = 0, top = 0, baseline = 0, num = 1, den = 1;

    explicit FontFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() < 22) return;
        first = bytes[10];
        count = bytes[11];
        top = static_cast<int8_t>(bytes[12]);
        baseline = static_cast<int8_t>(bytes[13]);
        num = bytes[15];
        den = bytes[16];
    }
    const uint8_t* record(char c) const { return bytes.data() + 22 + 8 * (static_cast<unsigned char>(c) - first); }
    int left(char c) const { return static_cast<int8_t>(record(c)[0]); }
    int right(char c) const { return static_cast<int8_t>(record(c)[1]); }
    // The strokes of c, each a list of points.
    std::vector<std::vector<std::pair<int, int>>> strokes(char c) const {
        const uint8_t* r = record(c);
        const int n = get_le16(r + 2);
        const uint32_t at = get_le32(r + 4);
        std::vector<std::vector<std::pair<int, int>>> out(1);
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int8_t>(bytes[at + 2 * i]), y = static_cast<int8_t>(bytes[at + 2 * i + 1]);
            if (x == -128 && y == -128) out.emplace_back();
            else out.back().push_back({x, y});
        }
        return out;
    }
};

const FontFile& fontFile(int face) {
    static const FontFile triplex(std::string(QMX_BINARY_DIR) + "/res/trip.fnt");
    static const FontFile sans(std::string(QMX_BINARY_DIR) + "/res/sans.fnt");
    return face == 0 ? triplex : sans;
}

constexpr int sizes[18] = {8, 10, 12, 14, 17, 20, 23, 26, 30, 34, 38, 42, 47, 52, 58, 64, 70, 76};
constexpr int strokes[4] = {13, 20, 27, 38};

// Everything about one style on a W x H screen, from the tables and the font file.
struct Expected {
    int W, H, S, bw, bh, capitals, h;
    const FontFile& font;
    int X(int v) const { return (2 * W * v + 640) / 1280; }
    int Y(int v) const { return (2 * H * v + 480) / 960; }
    Expected(int w, int hh, int size, int width, int face) : W(w), H(hh), font(fontFile(face)) {
        S = sizes[size];
        const int k = (S * strokes[width] * 2 + 76) / 152;
        bw = std::max(1, X(k));
        bh = std::max(1, Y(k));
        capitals = nearest(static_cast<long long>(font.baseline - font.top) * Y(S) * font.num, 8LL * font.den);
        h = bh + capitals;
    }
    int across(int units) const { return nearest(static_cast<long long>(units) * X(S) * font.num, 8LL * font.den); }
    int down(int units) const { return nearest(static_cast<long long>(units) * Y(S) * font.num, 8LL * font.den); }
    int advance(char c) const { return bw * 5 / 6 + across(font.right(c) - font.left(c)); }
};

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Case {
    const char* name;
    int mode, size, width, face;
    const char* text;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TextRenderingTest : public EditorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TextRenderingTest, LettersAreTheFontsStrokesStampedWithTheBrush) {
    const Case& c = GetParam();
    open(machineFor(c.mode));
    const int W = screen_width(), H = screen_height();
    const Expected e(W, H, c.size, c.width, c.face);
    drawSettings.textSize = c.size;
    drawSettings.textWidth = c.width;
    drawSettings.font = c.face;
    std::strcpy(textEntryBuffer, c.text);
    const Box& area = drawingArea();
    const int left = area.left + 10, top = area.top + 10;
    DrawObject* o = make(kind_text, {{left, top}, {left + 5, top + 5}}, 1);
    ASSERT_NE(o, nullptr);
    textExtent(o);
    const int colour = o->colour();
    int width = 0;
    for (const char* p = c.text; *p; ++p) width += e.advance(*p);
    EXPECT_EQ(o->right(), left + width);
    EXPECT_EQ(o->bottom(), top + e.h);
    clearDrawingArea();
    // Whatever line style was left behind, strokes are solid; the pointer's hiding nests.
    gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::THICK_WIDTH);
    const int hidden = mouse_hide_count();
    ASSERT_EQ(drawTextObject(o, nullptr, nullptr), static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(mouse_hide_count(), hidden);
    hideCursor();  // the crosshair off the picture

    // The pixels within half a pixel of a stroke of the first stamp (brush offset (0, 0)),
    // whose capitals start at the box's top; the other stamps are that shifted by the brush.
    std::vector<uint8_t> near(static_cast<std::size_t>(W * H), 0);
    std::vector<std::pair<int, int>> ends;
    int x = left + 1;
    for (const char* p = c.text; *p; ++p) {
        const int baselineRow = top + e.capitals;
        for (const auto& stroke : e.font.strokes(*p)) {
            for (std::size_t i = 1; i < stroke.size(); ++i) {
                const int ax = x + e.across(stroke[i - 1].first - e.font.left(*p));
                const int ay = baselineRow + e.down(stroke[i - 1].second - e.font.baseline);
                const int bx = x + e.across(stroke[i].first - e.font.left(*p));
                const int by = baselineRow + e.down(stroke[i].second - e.font.baseline);
                ends.push_back({ax, ay});
                ends.push_back({bx, by});
                for (int py = std::min(ay, by) - 1; py <= std::max(ay, by) + 1; ++py)
                    for (int px = std::min(ax, bx) - 1; px <= std::max(ax, bx) + 1; ++px)
                        if (px >= 0 && px < W && py >= 0 && py < H && distanceToSegment(px, py, ax, ay, bx, by) <= 0.5 + 1e-9)
                            near[static_cast<std::size_t>(py * W + px)] = 1;
            }
        }
        x += e.advance(*p);
    }
    ASSERT_FALSE(ends.empty());
    // Widened by the brush: bw columns to the right, bh rows down.
    std::vector<uint8_t> across(near.size(), 0), allowed(near.size(), 0);
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px)
            for (int i = 0; i < e.bw && px - i >= 0 && !across[static_cast<std::size_t>(py * W + px)]; ++i)
                across[static_cast<std::size_t>(py * W + px)] = near[static_cast<std::size_t>(py * W + px - i)];
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px)
            for (int j = 0; j < e.bh && py - j >= 0 && !allowed[static_cast<std::size_t>(py * W + px)]; ++j)
                allowed[static_cast<std::size_t>(py * W + px)] = across[static_cast<std::size_t>((py - j) * W + px)];

    int missingEnds = 0;
    for (const auto& [ex, ey] : ends)
        for (int i = 0; i < e.bw; ++i)
            for (int j = 0; j < e.bh; ++j) missingEnds += pixel(ex + i, ey + j) != colour;
    EXPECT_EQ(missingEnds, 0) << "stroke ends of some stamp not drawn";
    int stray = 0, wrongColour = 0, inked = 0;
    for (int py = area.top; py <= area.bottom; ++py)
        for (int px = area.left; px <= area.right; ++px) {
            const int v = pixel(px, py);
            if (v == 0) continue;
            ++inked;
            wrongColour += v != colour;
            stray += !allowed[static_cast<std::size_t>(py * W + px)];
        }
    EXPECT_EQ(wrongColour, 0);
    EXPECT_EQ(stray, 0) << "ink away from every brush-widened stroke";
    EXPECT_GT(inked, 0);
}

// The smallest size with the thinnest stroke (a 1 x 1 brush: the bare glyph) and the
// thickest; the largest with both; one on a screen whose two scales differ.
const Case cases[] = {
    {"TriplexSmallestThin", vga640x480, 0, 0, 0, "Tessarix 8 gy!"},
    {"SansSmallestThin", vga640x480, 0, 0, 1, "Tessarix 8 gy!"},
    {"TriplexSmallestExtraThick", vga640x480, 0, 3, 0, "Wave"},
    {"SansSmallestExtraThick", vga640x480, 0, 3, 1, "Wave"},
    {"TriplexLargestThin", vga640x480, 17, 0, 0, "AgW"},
    {"SansLargestThin", vga640x480, 17, 0, 1, "AgW"},
    {"TriplexLargestExtraThick", vga640x480, 17, 3, 0, "Sk"},
    {"SansLargestExtraThick", vga640x480, 17, 3, 1, "Sk"},
    {"TriplexLargestNormalOn320x200", cga320x200, 17, 1, 0, "Ag"},
    {"SansNormalOn640x350", ega640x350, 7, 1, 1, "Depth"},
};
INSTANTIATE_TEST_SUITE_P(Styles, TextRenderingTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

class TextMetricsTest : public EditorTest {};

// Size 26 with the Normal stroke: k = (26 x 20 x 2 + 76) / 152 = 7, a 7 x 7 brush on
// 640 x 480; on 320 x 200 the brush is X(7) = 4 by Y(7) = 3 and the letters 13 by 11
// units of eight.
TEST_F(TextMetricsTest, TheBrushAndTheSizesOfAStyle) {
    struct Row {
        int mode, size, width, face, bw, bh;
    };
    const Row rows[] = {
        {vga640x480, 7, 1, 0, 7, 7},    {vga640x480, 7, 1, 1, 7, 7},   {cga320x200, 7, 1, 0, 4, 3},
        {vga640x480, 0, 0, 1, 1, 1},    {vga640x480, 17, 3, 0, 38, 38}, {ega640x350, 17, 1, 1, 20, 15},
        {vga640x480, 17, 0, 1, 13, 13},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " size " << r.size << " width " << r.width);
        open(machineFor(r.mode));
        const Expected e(screen_width(), screen_height(), r.size, r.width, r.face);
        ASSERT_EQ(e.bw, r.bw);
        ASSERT_EQ(e.bh, r.bh);
        for (char c : std::string("AW.gi")) {
            EXPECT_EQ(charAdvance(c, r.size, r.width, r.face), r.bw * 5 / 6 + e.across(e.font.right(c) - e.font.left(c))) << c;
            EXPECT_EQ(charHeight(c, r.size, r.width, r.face), r.bh + e.capitals) << c;
        }
        closeScreen();
    }
}

// The capitals, thickened by the brush, fill the box of their character from its top to
// its bottom; the caret's height is that of a thin Sans-Serif "A".
TEST_F(TextMetricsTest, ACapitalFillsItsBox) {
    open();
    for (int face : {0, 1}) {
        for (int size : {0, 7, 17}) {
            SCOPED_TRACE(testing::Message() << "face " << face << " size " << size);
            clearDrawingArea();
            set_line_color(1);
            const int x = 200, y = 200;
            gfx::moveto(x, y);
            drawChar('H', 1, size, 1, face);
            hideCursor();
            EXPECT_EQ(gfx::getx(), x + charAdvance('H', size, 1, face));
            const Box b = charBox('H', x, y, size, 1, face);
            int topInk = 10000, bottomInk = -1;
            for (int py = 10; py <= 469; ++py)
                for (int px = 86; px <= 629; ++px)
                    if (pixel(px, py)) topInk = std::min(topInk, py), bottomInk = std::max(bottomInk, py);
            const int h = charHeight('A', size, 1, face);
            EXPECT_EQ(b.top, y - h / 4);
            EXPECT_EQ(b.bottom, y + 3 * h / 4);
            EXPECT_EQ(topInk, b.top);
            EXPECT_EQ(bottomInk, b.top + h - 1);
            showCursor();
        }
    }
}

// The busy clock goes round while text is drawn for a while: every letter ticks it. The
// clock is virtual, a reading moving it by 1/256 tick, and the hand moves after 4 ticks:
// 600 lines of two letters read it 1200 times.
TEST_F(TextMetricsTest, TheBusyClockTurnsWhileTextIsDrawn) {
    open();
    drawSettings.textSize = 17;
    drawSettings.textWidth = 3;
    std::strcpy(textEntryBuffer, "Wm");
    DrawObject* t = make(kind_text, {{100, 100}, {105, 105}});
    ASSERT_NE(t, nullptr);
    showBusy();
    const int hand = busyHandPosition();
    for (int i = 0; i < 600; ++i) drawTextObject(t, nullptr, nullptr);
    EXPECT_NE(busyHandPosition(), hand);
    hideBusy();
    drawSettings = DrawSettings{};
}

}  // namespace
