// Text in the bitmap font and in the two stroked fonts: sizes, justification,
// direction, the current position, and font images that must be refused.
#include <algorithm>
#include <string>

#include "gfx_session.h"
#include "video/gfx/image_bytes.h"

#include "font8x8.inc"
#include "tests/support/console_font.h"

namespace {

using namespace gfx;
using gfx_test::Picture;
using gfx_test::screen_is;

// The list markers 10h and 11h: sharp triangles of seven rows of 1, 3, 5, 7, 5, 3, 1
// pixels, pointing right and left; every other glyph as the console font has it.
ConsoleGlyph glyph_of(unsigned char c) {
    if (c != 0x10 && c != 0x11) return console_glyph(static_cast<char>(c));
    // The eighth row has width 0 and stays empty.
    const int widths[8] = {1, 3, 5, 7, 5, 3, 1, 0};
    ConsoleGlyph g{};
    for (int r = 0; r < 8; ++r) {
        // A row of width w becomes w one bits: width 3 gives binary 111. For 10h the shift by 8 -
        // 3 gives 0xE0, flush with the left column, so the point is on the right. For 11h the
        // shift by 1 gives 0x0E, whose right end is always column 6, so the point is on the left.
        // Both markers leave column 7 empty.
        const unsigned run = (1u << widths[r]) - 1;
        g[static_cast<std::size_t>(r)] = static_cast<uint8_t>(c == 0x10 ? run << (8 - widths[r]) : run << 1);
    }
    return g;
}

// The glyph of c at (x, y), magnified n times, turned a quarter left when `up`.
void expect_glyph(Picture& pic, unsigned char c, int x, int y, int n, uint8_t colour, bool up = false) {
    // Bit 7 of a glyph row is its leftmost pixel, and each set bit becomes an n x n block.
    const ConsoleGlyph glyph = glyph_of(c);
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
            if (glyph[static_cast<std::size_t>(gy)] & (0x80 >> gx))
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) {
                        // Turned left, the glyph's columns run up the screen and its rows run to
                        // the right. At n = 1 the top left pixel of the glyph lands at (x, y + 7),
                        // the bottom left of the cell; (x, y) stays the top left of the turned
                        // cell.
                        if (up)
                            pic.set(x + gy * n + j, y + 8 * n - 1 - (gx * n + i), colour);
                        else
                            pic.set(x + gx * n + i, y + gy * n + j, colour);
                    }
}

// The expected pictures here take their glyphs from glyph_of, not from the font8x8 table, so a
// wrong table entry cannot also spoil the expectation.
class BitmapText : public gfx_test::Vga {};

TEST_F(BitmapText, GlyphsOfTheFontAtSizesOneAndThree) {
    setcolor(11);
    outtextxy(10, 20, "Ag\x10");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    // A cell is 8 * 3 = 24 pixels at size 3, so the second glyph starts at 124 and the text is 48
    // wide.
    outtextxy(100, 50, "W\x11");
    Picture want;
    expect_glyph(want, 'A', 10, 20, 1, 11);
    expect_glyph(want, 'g', 18, 20, 1, 11);
    expect_glyph(want, 0x10, 26, 20, 1, 11);
    expect_glyph(want, 'W', 100, 50, 3, 11);
    expect_glyph(want, 0x11, 124, 50, 3, 11);
    EXPECT_TRUE(screen_is(want));
    EXPECT_EQ(textwidth("W\x11"), 48);
    EXPECT_EQ(textheight("W"), 24);
}

TEST_F(BitmapText, OnlyTheInkIsDrawn) {
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, 40, 20);
    setcolor(2);
    // The text cells cover (4, 4) to (19, 11), wholly inside the bar, so the pixels between the
    // strokes must keep colour 5.
    outtextxy(4, 4, "Hi");
    Picture want;
    // Both loops include their ends because bar fills its right and bottom edges too.
    for (int y = 0; y <= 20; ++y)
        for (int x = 0; x <= 40; ++x) want.at(x, y) = 5;
    expect_glyph(want, 'H', 4, 4, 1, 2);
    expect_glyph(want, 'i', 12, 4, 1, 2);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(BitmapText, JustificationPlacesTheBox) {
    struct Case {
        int h, v, left, top;  // the box of "AB" (16 x 16 at size 2) about (200, 100)
    } const cases[] = {{LEFT_TEXT, TOP_TEXT, 200, 100},       {CENTER_TEXT, CENTER_TEXT, 184, 92},
                       {RIGHT_TEXT, BOTTOM_TEXT, 168, 84},    {CENTER_TEXT, TOP_TEXT, 184, 100},
                       {LEFT_TEXT, BOTTOM_TEXT, 200, 84}};
    // The two letters together take 32 x 16 pixels at this size. Centring moves the box back by
    // half of that, 200 - 16 = 184 and 100 - 8 = 92; right and bottom justification move it by all
    // of it, to 168 and 84.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(1);
    for (const auto& c : cases) {
        // The whole screen is compared, so the text of the previous case has to go first.
        cleardevice();
        settextjustify(c.h, c.v);
        outtextxy(200, 100, "AB");
        Picture want;
        expect_glyph(want, 'A', c.left, c.top, 2, 1);
        expect_glyph(want, 'B', c.left + 16, c.top, 2, 1);
        EXPECT_TRUE(screen_is(want)) << c.h << "/" << c.v;
    }
}

TEST_F(BitmapText, VerticalTextReadsUpwards) {
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    setcolor(4);
    outtextxy(50, 60, "FE");  // left/top: the box is 8 wide, 16 high
    Picture want;
    // The first letter stands at the bottom: "F" is 8 pixels below "E", which takes the top of the
    // box at 60.
    expect_glyph(want, 'F', 50, 68, 1, 4, true);
    expect_glyph(want, 'E', 50, 60, 1, 4, true);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(BitmapText, OuttextMovesOnOnlyWhenLeftJustifiedAndHorizontal) {
    moveto(10, 10);
    outtext("abc");
    // Three characters of 8 pixels move the position from 10 to 34. The later calls must leave it
    // there, and vertical text must not move y either.
    EXPECT_EQ(getx(), 34);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtext("abc");
    EXPECT_EQ(getx(), 34);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtext("abc");
    EXPECT_EQ(getx(), 34);
    EXPECT_EQ(gety(), 10);
}

// The program's font: the console font's printable characters, and the list markers.
TEST(BitmapFont, GlyphsAreTheConsoleFontsAndTheMarkers) {
    for (int c = 0x20; c <= 0x7E; ++c)
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(font8x8[c][r], console_glyph(static_cast<char>(c))[static_cast<std::size_t>(r)]) << c << " row " << r;
    for (unsigned char marker : {0x10, 0x11})
        for (int r = 0; r < 8; ++r) EXPECT_EQ(font8x8[marker][r], glyph_of(marker)[static_cast<std::size_t>(r)]) << "row " << r;
}

// ----- stroked fonts -------------------------------------------------------------------

std::vector<uint8_t>& font_file(const char* name) {
    // Both files are read at the first call and kept until the process ends. The reference leads
    // to that shared copy, so a test that needs other bytes changes a copy of its own. Any name
    // but "SANS" gives the Triplex font.
    static std::vector<uint8_t> sans = gfx_test::read_file(std::string(QMX_BINARY_DIR) + "/res/sans.fnt");
    static std::vector<uint8_t> trip = gfx_test::read_file(std::string(QMX_BINARY_DIR) + "/res/trip.fnt");
    return std::string(name) == "SANS" ? sans : trip;
}

// Drops the four checksum bytes at the end and lets seal append new ones, so the length stays the
// same. A test can then damage one field and have the image refused for that field, not for its
// checksum. The image must have at least four bytes.
std::vector<uint8_t> resealed(std::vector<uint8_t> image) {
    image.resize(image.size() - 4);
    image_bytes::seal(image);
    return image;
}

class StrokedText : public gfx_test::Vga {
protected:
    // Registers both fonts anew for each test, after the base class is set up. On success the call
    // returns the number that settextstyle takes; if either assertion fails, the test body does
    // not run.
    void SetUp() override {
        gfx_test::Vga::SetUp();
        ASSERT_EQ(registerfarbgifont(font_file("SANS").data()), SANS_SERIF_FONT);
        ASSERT_EQ(registerfarbgifont(font_file("TRIP").data()), TRIPLEX_FONT);
    }
};

// n / d to the nearest integer, halves away from zero.
int nearest(long long n, long long d) { return static_cast<int>(n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d))); }

// Character records read straight from the image (see font_format.h).
struct Record {
    int left, right;
};
// Records of 8 bytes start at byte 22, in the order of the character codes, and byte 10 holds the
// first code. The bounds are signed bytes, so they are cast before they widen to int. The caller
// must pass a character the font contains, as the index is not checked.
Record record(const std::vector<uint8_t>& img, char c) {
    const std::size_t at = 22 + 8 * static_cast<std::size_t>(c - img[10]);
    return {static_cast<int8_t>(img[at]), static_cast<int8_t>(img[at + 1])};
}

TEST_F(StrokedText, HeightsAndWidthsScaleFromTheDesignSize) {
    for (int font : {SANS_SERIF_FONT, TRIPLEX_FONT}) {
        const auto& img = font_file(font == SANS_SERIF_FONT ? "SANS" : "TRIP");
        // Byte 12 is the top of the capitals and byte 13 the baseline, both signed, with y growing
        // downwards. For the sans-serif font this is 9 - (-12) = 21 units.
        const int cap = static_cast<int8_t>(img[13]) - static_cast<int8_t>(img[12]);
        // Bytes 15 and 16 are the scale at size 1, 8 pixels for cap units. That is why a capital
        // is 8 pixels high at size 1 and 32 at size 4.
        ASSERT_EQ(img[15], 8);
        ASSERT_EQ(img[16], cap);
        settextstyle(font, HORIZ_DIR, 1);
        EXPECT_EQ(textheight("A"), 8);
        settextstyle(font, HORIZ_DIR, 4);
        EXPECT_EQ(textheight("A"), 32);
        settextstyle(font, HORIZ_DIR, USER_CHAR_SIZE);
        // These ratios multiply the size 1 scale: 26/8 across and 52/8 down. The capital height
        // becomes 8 * 52 / 8 = 52.
        setusercharsize(26, 8, 52, 8);
        EXPECT_EQ(textheight("A"), 52);
        int sum = 0;
        for (char c : std::string("Tessarix 26")) {
            Record r = record(img, c);
            // Each character's width is rounded before it is added, so rounding the sum once could
            // give another total. With a cap of 21, an "I" 8 units wide comes to 8 * 26 / 21 =
            // 9.9, counted as 10.
            sum += nearest(static_cast<long long>(r.right - r.left) * 26 * 8, 8LL * cap);
        }
        EXPECT_EQ(textwidth("Tessarix 26"), sum);
    }
}

TEST_F(StrokedText, StrokesLandWhereTheFontSays) {
    // Sans-serif "-": bounds -13..13, one stroke (-9, 0) to (9, 0); "I": bounds -4..4,
    // one stroke (0, -12) to (0, 9); capitals from -12 to the baseline at 9. At twice the
    // design size a unit is 16 / 21 pixels.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    setcolor(13);
    outtextxy(100, 100, "-I");
    const int cap = nearest(21 * 16, 21);  // 16
    Picture want;
    // The baseline is at 100 + 16 = 116, and the dash lies 9 units above it: -9 * 16 / 21 rounds
    // to -7, which gives row 109.
    const int dash_y = 100 + cap + nearest(-9 * 16, 21);
    // Distances count from the left bound at -13, so the stroke from -9 to 9 runs from 4 to 22
    // units. These round to 3 and 17, columns 103 to 117, both ends drawn.
    for (int x = 100 + nearest(4 * 16, 21); x <= 100 + nearest(22 * 16, 21); ++x) want.set(x, dash_y, 13);
    // The "-" is 26 units wide, 20 pixels; the stem of "I" lies 4 units, 3 pixels, right of its
    // own left bound. Each part is rounded alone: 100 + 20 + 3 = 123.
    const int i_x = 100 + nearest(26 * 16, 21) + nearest(4 * 16, 21);
    for (int y = 100; y <= 100 + cap; ++y) want.set(i_x, y, 13);
    EXPECT_TRUE(screen_is(want));
    EXPECT_EQ(textwidth("-I"), nearest(26 * 16, 21) + nearest(8 * 16, 21));
}

TEST_F(StrokedText, CentredTextSitsOnItsCapitals) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(3, 1, 3, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(1);
    outtextxy(320, 240, "H");
    const int w = textwidth("H"), h = textheight("H");
    // The limits start beyond the opposite edges, so the first ink found replaces them all; with
    // no ink, the checks below fail.
    int top = 480, bottom = -1, left = 640, right = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (getpixel(x, y)) top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    // The capital is 8 * 3 = 24 pixels high, so its ink runs from row 228 to row 252, both
    // included.
    EXPECT_EQ(top, 240 - h / 2);
    EXPECT_EQ(bottom, 240 - h / 2 + h);
    // Only limits are checked across, because a character's strokes may stop short of its bounds.
    EXPECT_GE(left, 320 - w / 2);
    EXPECT_LE(right, 320 - w / 2 + w);
}

TEST_F(StrokedText, CharactersOutsideTheFontHaveNoWidthAndAreNotDrawn) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 1);
    // One code is below the printable characters and one above them; 0xE9 is also negative where
    // char is signed.
    EXPECT_EQ(textwidth("\x01\xE9"), 0);
    outtextxy(10, 10, "\x01\xE9");
    EXPECT_TRUE(screen_is(Picture{}));
}

TEST(FontImage, DamagedImagesAreRefused) {
    const auto& good = font_file("SANS");
    ASSERT_GT(good.size(), 1000u);
    // Changes one byte of a copy and leaves the checksum as it was, so the result needs resealed
    // unless the checksum is what is tested.
    auto changed = [&](std::size_t at, uint8_t v) {
        auto img = good;
        img[at] = v;
        return img;
    };
    // Bytes 4 to 7 of a record hold the offset of its points; "!" is the second record, one after
    // the space.
    const std::size_t first_point = get_le32(good.data() + 22 + 4 + 8);  // of "!"
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        std::size_t size;
    };
    auto cut = good;  // half an image, its size field and checksum made to fit
    cut.resize(good.size() / 2);
    // The size field counts the four checksum bytes that seal is about to append, and it must be
    // set first because the checksum covers it.
    image_bytes::set32(cut, 18, static_cast<uint32_t>(cut.size() + 4));
    image_bytes::seal(cut);
    // Most cases damage one field and keep the checksum right. As signed bytes, 0xF0 is -16, above
    // the capitals' top at -12, and 0xE0 is -32, left of any usual left bound. The last case
    // passes a good image with a size one byte too small.
    std::vector<Case> cases = {
        {"wrong magic", resealed(changed(0, 'X')), good.size()},
        {"bad checksum", changed(good.size() / 2, static_cast<uint8_t>(good[good.size() / 2] ^ 1)), good.size()},
        {"unknown name", resealed(changed(6, 'X')), good.size()},
        {"baseline above the capitals", resealed(changed(13, 0xF0)), good.size()},
        {"scale of zero", resealed(changed(16, 0)), good.size()},
        {"point off the design grid", resealed(changed(first_point, 100)), good.size()},
        {"right bound left of the left one", resealed(changed(22 + 8 + 1, 0xE0)), good.size()},
        {"points beyond the end", cut, cut.size()},
        {"cut short", good, good.size() - 1},
    };
    for (const auto& c : cases) {
        EXPECT_LT(registerfarbgifont(c.image.data(), c.size), 0) << c.what;
        EXPECT_EQ(graphresult(), grInvalidFont) << c.what;
    }
}


// Thick text: draw_brushed_text sets exactly what outtextxy sets at every offset of the
// brush, in any font, size, direction and justification, through a moved and clipping
// viewport; brushed_text_box is the box of those pixels. A font registered again under
// its number with other glyphs is drawn with the new ones.
TEST_F(StrokedText, BrushedTextIsEveryStampOfTheBrush) {
    struct Style {
        int font, direction, size, horizontal, vertical;
    };
    // Size 0 is USER_CHAR_SIZE, so those rows take the scale set by setusercharsize in the loop:
    // 7/3 across and 5/2 down.
    const Style styles[] = {
        {DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT},        {DEFAULT_FONT, VERT_DIR, 2, CENTER_TEXT, BOTTOM_TEXT},
        {TRIPLEX_FONT, HORIZ_DIR, 0, LEFT_TEXT, CENTER_TEXT},     {SANS_SERIF_FONT, HORIZ_DIR, 0, RIGHT_TEXT, BOTTOM_TEXT},
        {TRIPLEX_FONT, VERT_DIR, 0, CENTER_TEXT, TOP_TEXT},       {SANS_SERIF_FONT, HORIZ_DIR, 4, CENTER_TEXT, CENTER_TEXT},
    };
    struct Brush {
        int width, top, bottom;
    };
    // The rows run from top to bottom, both included, relative to the text position. The first
    // brush is a single plain stamp; the last two lie wholly below and wholly above that position.
    const Brush brushes[] = {{1, 0, 0}, {5, -2, 2}, {3, 1, 6}, {9, -7, -3}};
    const char* texts[] = {"gjQ", "W", "y@"};
    std::vector<uint8_t> trip = font_file("TRIP");
    // Both rounds run the same cases. Round 1 first registers a changed Triplex, so anything kept
    // from the glyphs of round 0 would show as a difference.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            // The first point of "g" moved three units right.
            const std::size_t rec = 22 + 8 * static_cast<std::size_t>('g' - trip[10]);
            // Puts the little-endian offset together from its four bytes; the first byte at that
            // offset is the point's x.
            const std::size_t at = trip[rec + 4] | trip[rec + 5] << 8 | trip[rec + 6] << 16 | std::size_t{trip[rec + 7]} << 24;
            trip[at] = static_cast<uint8_t>(trip[at] + 3);
            trip = resealed(trip);
            ASSERT_EQ(registerfarbgifont(trip.data()), TRIPLEX_FONT);
        }
        for (const Style& st : styles)
            for (const Brush& b : brushes)
                for (const char* text : texts) {
                    SCOPED_TRACE(testing::Message() << "round " << round << " font " << st.font << " dir " << st.direction
                                                    << " brush " << b.width << "," << b.top << ".." << b.bottom << " " << text);
                    settextstyle(st.font, st.direction, st.size);
                    setusercharsize(7, 3, 5, 2);
                    settextjustify(st.horizontal, st.vertical);
                    setviewport(30, 20, 600, 440, 1);
                    setcolor(5);
                    clearviewport();
                    cleardevice();
                    // Near the viewport's right and bottom edges so that some stamps are cut.
                    const int x = 540, y = 380;
                    // Builds the reference the slow way, one outtextxy for each offset: the brush
                    // {5, -2, 2} takes 5 * 5 = 25 stamps.
                    for (int i = 0; i < b.width; ++i)
                        for (int j = b.top; j <= b.bottom; ++j) outtextxy(x + i, y + j, text);
                    const Picture stamped = gfx_test::screen();
                    cleardevice();
                    draw_brushed_text(x, y, text, b.width, b.top, b.bottom);
                    EXPECT_TRUE(screen_is(stamped));

                    // The box, with nothing cut.
                    setviewport(0, 0, gfx_test::width() - 1, gfx_test::height() - 1, 1);
                    cleardevice();
                    const int cx = 300, cy = 240;
                    for (int i = 0; i < b.width; ++i)
                        for (int j = b.top; j <= b.bottom; ++j) outtextxy(cx + i, cy + j, text);
                    const Picture whole = gfx_test::screen();
                    int l = gfx_test::width(), t = gfx_test::height(), r = -1, btm = -1;
                    for (int py = 0; py < whole.h; ++py)
                        for (int px = 0; px < whole.w; ++px)
                            if (whole.at(px, py)) l = std::min(l, px), t = std::min(t, py), r = std::max(r, px), btm = std::max(btm, py);
                    ASSERT_GE(r, 0);
                    // Ink at the screen's edge might have been cut, and its limits would then say
                    // nothing about the true box.
                    ASSERT_TRUE(l > 0 && t > 0 && r < gfx_test::width() - 1 && btm < gfx_test::height() - 1);
                    int gl = 0, gt = 0, gr = 0, gb = 0;
                    ASSERT_TRUE(brushed_text_box(text, b.width, b.top, b.bottom, &gl, &gt, &gr, &gb));
                    // The box is relative to the text position, with its right and bottom limits
                    // included, so adding (cx, cy) gives the limits found on the screen.
                    EXPECT_EQ(cx + gl, l);
                    EXPECT_EQ(cy + gt, t);
                    EXPECT_EQ(cx + gr, r);
                    EXPECT_EQ(cy + gb, btm);
                }
    }
    // Nothing to draw: a space, and a brush without rows.
    int l = 0, t = 0, r = 0, btm = 0;
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    EXPECT_FALSE(brushed_text_box(" ", 3, 0, 2, &l, &t, &r, &btm));
    EXPECT_FALSE(brushed_text_box("A", 3, 2, 1, &l, &t, &r, &btm));
    cleardevice();
    draw_brushed_text(100, 100, "A", 3, 2, 1);
    draw_brushed_text(100, 100, "A", 0, 0, 1);
    EXPECT_TRUE(screen_is(Picture{}));
    // Puts the unchanged font back, so that neither the moved point nor the local image stays
    // registered after this test.
    registerfarbgifont(font_file("TRIP").data());
}

}  // namespace
