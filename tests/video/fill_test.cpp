// Filled polygons and bars: the fill rule, shared edges, clipping, degenerate and
// self-crossing polygons, patterns.
#include <vector>

#include "gfx_session.h"

namespace {

using namespace gfx;
using gfx_test::Picture;
using gfx_test::screen_is;

// Draws filled polygons and bars with the gfx library and compares the screen, or a few chosen
// pixels, with a result worked out separately. Corners are kept as P values, which fill flattens
// and passes to fillpoly, while expect_convex paints the same corners into a Picture by testing
// pixels against the edges. That holds for convex shapes only, so the self-crossing ones are
// checked at single pixels. The fixture turns outlines off, and a test that wants one sets the
// line style itself. After setviewport, corners count from the viewport's origin but Pictures from
// the screen's.
struct P {
    int x, y;
};

// The expected fill of a convex polygon, computed from half-planes: a pixel is inside
// when it lies on the inner side of every edge; on an edge it counts only when the
// inside lies to the edge's right (+x) or, for a horizontal edge, below it (+y).
void expect_convex(Picture& pic, const std::vector<P>& v, uint8_t c, int x_shift = 0, int y_shift = 0) {
    // Twice the signed area. Its sign tells which way round the corners run, and zero means there
    // is no inside, so nothing is painted.
    long long area2 = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const P& a = v[i];
        const P& b = v[(i + 1) % v.size()];
        area2 += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
    }
    const int s = area2 > 0 ? 1 : -1;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            // Moves the screen pixel into the polygon's coordinates; the shifts are the viewport's
            // origin.
            const int px = x - x_shift, py = y - y_shift;
            bool in = area2 != 0;
            for (std::size_t i = 0; i < v.size() && in; ++i) {
                const P& a = v[i];
                const P& b = v[(i + 1) % v.size()];
                const long long dx = b.x - a.x, dy = b.y - a.y;
                // A repeated corner makes an edge without length, as between the last and first
                // points of chamfered. Its f and normal would all be 0, and the test below would
                // reject every pixel.
                if (dx == 0 && dy == 0) continue;
                // Positive on the inner side, 0 on the edge's line and negative outside, whichever
                // way round the corners run.
                const long long f = s * (dx * (py - a.y) - dy * (px - a.x));
                // The direction pointing inside, which decides pixels exactly on an edge. For the
                // square (0,0), (4,0), (4,4), (0,4) the top edge gives (0, 4), so row 0 counts;
                // the right edge gives (-4, 0), so column 4 does not. Columns and rows 0 to 3 are
                // filled.
                const long long nx = -s * dy, ny = s * dx;
                if (f < 0 || (f == 0 && !(nx > 0 || (nx == 0 && ny > 0)))) in = false;
            }
            if (in) pic.at(x, y) = c;
        }
}

std::vector<int> flat(const std::vector<P>& v) {
    std::vector<int> out;
    for (const P& p : v) out.push_back(p.x), out.push_back(p.y);
    return out;
}

void fill(const std::vector<P>& v) {
    auto xy = flat(v);
    // The count is in points, half the number of ints in the array.
    fillpoly(static_cast<int>(v.size()), xy.data());
}

class Fill : public gfx_test::Vga {
protected:
    void SetUp() override {
        gfx_test::Vga::SetUp();
        // A user line pattern of 0 has no dot set, so the outline that fillpoly draws leaves no
        // pixels.
        setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);  // outlines off: the fill alone
    }
};

// The toolkit's chamfered rectangle of (x, y, w, h): nine points, closed.
std::vector<P> chamfered(int x, int y, int w, int h) {
    // r and b are the last column and row, not one past them. For 37 x 29 at (11, 13) the cuts are
    // 2 and 1, r is 47 and b is 41. Under 16 pixels a cut is 0 and corners coincide: the 3 x 5
    // shape becomes a plain rectangle that fills 2 x 4 pixels.
    const int cx = w / 16, cy = h / 16, r = x + w - 1, b = y + h - 1;
    return {{x, y + cy}, {x, b - cy}, {x + cx, b}, {r - cx, b}, {r, b - cy}, {r, y + cy}, {r - cx, y}, {x + cx, y}, {x, y + cy}};
}

TEST_F(Fill, ConvexPolygonsFollowTheRuleAtOddSizes) {
    // The chamfered shapes have a negative signed area, the triangle and the kite a positive one,
    // so both directions are covered.
    const std::vector<std::vector<P>> shapes = {
        chamfered(11, 13, 37, 29), chamfered(100, 7, 161, 53), chamfered(300, 300, 3, 5),
        {{400, 10}, {433, 40}, {401, 77}},                // a triangle with slanted sides
        {{500, 100}, {520, 90}, {539, 101}, {521, 130}},  // a kite, drawn the other way round
    };
    for (const auto& shape : shapes) {
        cleardevice();
        setfillstyle(SOLID_FILL, 9);
        fill(shape);
        Picture want;
        expect_convex(want, shape, 9);
        EXPECT_TRUE(screen_is(want)) << "shape at " << shape[0].x << "," << shape[0].y;
    }
}

TEST_F(Fill, TheOutlineIsDrawnOverTheFill) {
    const auto shape = chamfered(20, 20, 45, 31);
    setcolor(12);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    auto xy = flat(shape);
    drawpoly(static_cast<int>(shape.size()), xy.data());
    Picture want = gfx_test::screen();
    expect_convex(want, shape, 3);
    for (int y = 0; y < want.h; ++y)  // the outline stays on top
        for (int x = 0; x < want.w; ++x)
            if (getpixel(x, y) == 12) want.at(x, y) = 12;
    // Cleared only now, because the loop above still reads the outline from the screen.
    cleardevice();
    setfillstyle(SOLID_FILL, 3);
    fill(shape);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Fill, NeighboursSharingAnEdgeLeaveNoGapAndNoOverlap) {
    const std::vector<P> hexagon = {{100, 50}, {180, 40}, {230, 90}, {190, 160}, {110, 150}, {70, 100}};
    const std::vector<P> left = {{100, 50}, {180, 40}, {190, 160}, {110, 150}, {70, 100}};
    // Shares the edge from (180, 40) to (190, 160) with the left part. Pixels exactly on it belong
    // to this part, whose inside lies to the right of the edge.
    const std::vector<P> right = {{180, 40}, {230, 90}, {190, 160}};
    setfillstyle(SOLID_FILL, 1);
    fill(left);
    const Picture a = gfx_test::screen();
    cleardevice();
    fill(right);
    const Picture b = gfx_test::screen();
    cleardevice();
    fill(hexagon);
    const Picture whole = gfx_test::screen();
    int covered = 0;
    for (std::size_t i = 0; i < whole.px.size(); ++i) {
        EXPECT_FALSE(a.px[i] && b.px[i]) << "overlap at pixel " << i;
        EXPECT_EQ(a.px[i] || b.px[i], whole.px[i] != 0) << "gap at pixel " << i;
        covered += whole.px[i] != 0;
    }
    // Blank screens would pass the loop without an error. The hexagon's area is 13300, so a proper
    // fill is well above this limit.
    EXPECT_GT(covered, 10000);
}

TEST_F(Fill, ClippedAtTheScreenEdgeAndAtTheViewport) {
    const std::vector<P> off = {{-40, -30}, {100, -10}, {60, 90}, {-20, 60}};
    setfillstyle(SOLID_FILL, 4);
    fill(off);
    const std::vector<P> corner = {{600, 440}, {700, 450}, {690, 520}};
    fill(corner);
    Picture want;
    expect_convex(want, off, 4);
    expect_convex(want, corner, 4);
    EXPECT_TRUE(screen_is(want));

    cleardevice();
    setviewport(200, 200, 259, 239, 1);
    // Reaches past the viewport on all four sides, so the expected result is the full block of 60
    // x 40 pixels.
    const std::vector<P> big = {{-30, -30}, {90, -20}, {80, 70}, {-10, 60}};
    fill(big);
    Picture inside;
    expect_convex(inside, big, 4, 200, 200);
    Picture clipped;
    for (int y = 200; y <= 239; ++y)
        for (int x = 200; x <= 259; ++x) clipped.at(x, y) = inside.at(x, y);
    EXPECT_TRUE(screen_is(clipped));
}

TEST_F(Fill, PolygonsWithoutAreaFillNothing) {
    setfillstyle(SOLID_FILL, 5);
    const std::vector<std::vector<P>> flat_shapes = {
        {{10, 10}, {50, 10}, {30, 10}},  // no height
        {{10, 20}, {20, 30}, {40, 50}},  // on one line
        {{60, 60}, {80, 70}},            // two points
        {{90, 90}},                      // one point
    };
    // Nothing is cleared between the shapes, so one check at the end covers all four.
    for (const auto& shape : flat_shapes) fill(shape);
    EXPECT_TRUE(screen_is(Picture{}));

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);  // with an outline: the outline alone
    setcolor(6);
    fill({{90, 90}});
    // Both ends are drawn: columns 100 to 104, five pixels.
    fill({{100, 95}, {104, 95}});
    Picture want;
    want.set(90, 90, 6);
    for (int x = 100; x <= 104; ++x) want.set(x, 95, 6);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Fill, SelfCrossingPolygonsAlternateInsideAndOutside) {
    // A five-pointed star through every second corner: the middle is outside.
    const std::vector<P> star = {{320, 100}, {379, 281}, {225, 169}, {415, 169}, {261, 281}};
    setfillstyle(SOLID_FILL, 2);
    fill(star);
    // Row 200 crosses the star's sides near x = 268, 287, 353 and 372. Two of them lie left of
    // 320, an even number, so the middle stays empty.
    EXPECT_EQ(getpixel(320, 200), 0);
    EXPECT_EQ(getpixel(320, 120), 2);  // in the top point
    EXPECT_EQ(getpixel(240, 172), 2);  // in the left point
    const std::vector<P> bow = {{10, 10}, {50, 50}, {50, 10}, {10, 50}};
    fill(bow);
    // On row 20 the sides are at x = 10, 20, 40 and 50, so 30 has two to its left and is outside.
    // On row 30 the diagonals meet at 30, which leaves 20 and 40 inside.
    EXPECT_EQ(getpixel(30, 20), 0);
    EXPECT_EQ(getpixel(20, 30), 2);
    EXPECT_EQ(getpixel(40, 30), 2);
}

TEST_F(Fill, ManyCornersBeyondTheWorkBlock) {
    std::vector<P> many;  // a rectangle with 400 corners along its sides
    for (int i = 0; i < 100; ++i) many.push_back({100 + i * 3, 100});
    for (int i = 0; i < 100; ++i) many.push_back({400, 100 + i * 2});
    for (int i = 0; i < 100; ++i) many.push_back({400 - i * 3, 300});
    for (int i = 0; i < 100; ++i) many.push_back({100, 300 - i * 2});
    setfillstyle(SOLID_FILL, 7);
    fill(many);
    Picture want;
    // Column 400 and row 300 lie on the right and bottom edges and stay empty, which leaves 300 x
    // 200 pixels.
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 400; ++x) want.at(x, y) = 7;
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Fill, PatternsAreAnchoredToTheScreen) {
    // The escapes keep the larger values of type char; a plain 0xAA does not fit a signed char,
    // and the braces would refuse it.
    const char dither[8] = {'\xAA', 0x55, '\xAA', 0x55, '\xAA', 0x55, '\xAA', 0x55};
    setfillpattern(dither, 15);
    bar(3, 5, 20, 12);
    setviewport(33, 21, 200, 100, 1);
    bar(0, 0, 10, 6);
    const std::vector<P> tri = {{20, 0}, {40, 0}, {30, 20}};
    fill(tri);
    Picture want;
    // Takes screen coordinates: (3, 5) adds up to 8 and is lit, (4, 5) is not. Unlit dots are
    // painted in colour 0.
    auto dot = [](int x, int y) { return ((x + y) % 2 == 0) ? 15 : 0; };
    for (int y = 5; y <= 12; ++y)
        for (int x = 3; x <= 20; ++x) want.at(x, y) = static_cast<uint8_t>(dot(x, y));
    for (int y = 21; y <= 27; ++y)
        for (int x = 33; x <= 43; ++x) want.at(x, y) = static_cast<uint8_t>(dot(x, y));
    Picture tri_area;
    // Colour 1 only marks the triangle's pixels; the loop below replaces the marks with the
    // dither.
    expect_convex(tri_area, tri, 1, 33, 21);
    for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x)
            if (tri_area.at(x, y)) want.at(x, y) = static_cast<uint8_t>(dot(x, y));
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Fill, EmptyFillPaintsColourZeroAndBarsHaveNoOutline) {
    setfillstyle(SOLID_FILL, 8);
    bar(10, 10, 30, 20);
    setfillstyle(EMPTY_FILL, 8);
    // The colour given with EMPTY_FILL is ignored: the bar paints 0 and cuts a hole into the one
    // before.
    bar(15, 12, 25, 18);
    setfillstyle(SOLID_FILL, 8);
    bar(50, 40, 45, 35);  // corners in any order
    Picture want;
    for (int y = 10; y <= 20; ++y)
        for (int x = 10; x <= 30; ++x) want.at(x, y) = (x >= 15 && x <= 25 && y >= 12 && y <= 18) ? 0 : 8;
    // Unlike polygons, bars include their right and bottom edges, so corners 45 and 50 give six
    // columns.
    for (int y = 35; y <= 40; ++y)
        for (int x = 45; x <= 50; ++x) want.at(x, y) = 8;
    EXPECT_TRUE(screen_is(want));
}

}  // namespace
