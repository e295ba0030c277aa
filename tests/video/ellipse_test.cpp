// Filled ellipses: the outline curve and the fill inside it, thickness, clipping, radius 0.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gfx_session.h"
#include "tests/support/outline_check.h"

namespace {

using namespace gfx;
using gfx_test::Picture;
using gfx_test::screen_is;

// The textbook midpoint ellipse in floating point (the library works in integers): the
// outline points of the first quadrant, as (x, y) pairs.
std::vector<std::pair<int, int>> midpoint_quadrant(int rx, int ry) {
    std::vector<std::pair<int, int>> points;
    if (ry == 0) {
        for (int x = 0; x <= rx; ++x) points.emplace_back(x, 0);
        return points;
    }
    const double a2 = double(rx) * rx, b2 = double(ry) * ry;
    int x = 0, y = ry;
    double d1 = b2 - a2 * ry + 0.25 * a2;
    while (2 * b2 * x < 2 * a2 * y) {
        points.emplace_back(x, y);
        if (d1 < 0) {
            ++x;
            d1 += 2 * b2 * x + b2;
        } else {
            ++x;
            --y;
            d1 += 2 * b2 * x - 2 * a2 * y + b2;
        }
    }
    double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
    while (y >= 0) {
        points.emplace_back(x, y);
        if (d2 > 0) {
            --y;
            d2 += a2 - 2 * a2 * y;
        } else {
            --y;
            ++x;
            d2 += 2 * b2 * x - 2 * a2 * y + a2;
        }
    }
    // Very flat ellipses stop short of (rx, 0): the curve runs on to the end of its axis.
    for (int end = x; end <= rx; ++end) points.emplace_back(end, 0);
    return points;
}

// Expected picture: the outline (mirrored into all four quadrants) in `ring`, widened by
// `grow` on each side; on each row the pixels between the left and right outline in
// `fill`.
void expect_ellipse(Picture& pic, int cx, int cy, int rx, int ry, uint8_t fill, uint8_t ring, int grow = 0) {
    std::vector<int> inner(static_cast<std::size_t>(ry) + 1, 1 << 20);
    for (auto [x, y] : midpoint_quadrant(rx, ry)) inner[static_cast<std::size_t>(y)] = std::min(inner[static_cast<std::size_t>(y)], x);
    for (int y = -ry; y <= ry; ++y)
        for (int x = -inner[static_cast<std::size_t>(std::abs(y))] + 1; x < inner[static_cast<std::size_t>(std::abs(y))]; ++x)
            pic.set(cx + x, cy + y, fill);
    for (auto [x, y] : midpoint_quadrant(rx, ry))
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                for (int j = -grow; j <= grow; ++j)
                    for (int i = -grow; i <= grow; ++i) pic.set(cx + sx * x + i, cy + sy * y + j, ring);
}

class Ellipse : public gfx_test::Vga {};

TEST_F(Ellipse, OutlineAndFillAtOddRadii) {
    struct Case {
        int cx, cy, rx, ry;
    } const cases[] = {{100, 100, 7, 4}, {200, 150, 31, 17}, {300, 300, 1, 1}, {400, 100, 2, 9}, {50, 300, 40, 40}};
    setcolor(14);
    setfillstyle(SOLID_FILL, 3);
    for (const auto& c : cases) {
        cleardevice();
        fillellipse(c.cx, c.cy, c.rx, c.ry);
        Picture want;
        expect_ellipse(want, c.cx, c.cy, c.rx, c.ry, 3, 14);
        EXPECT_TRUE(screen_is(want)) << c.rx << " x " << c.ry;
    }
}

// Every small ellipse is a round outline (tests/support/outline_check.h) with the fill
// inside it and nothing outside its box.
TEST_F(Ellipse, SmallOutlinesAreClosedThinSymmetricCurves) {
    constexpr uint8_t fill = 3, ring = 14;
    setcolor(ring);
    setfillstyle(SOLID_FILL, fill);
    for (int rx = 1; rx <= 14; ++rx)
        for (int ry = 1; ry <= 14; ++ry) {
            cleardevice();
            const int cx = 100, cy = 100;
            fillellipse(cx, cy, rx, ry);
            auto at = [&](int x, int y) { return static_cast<int>(getpixel(cx + x, cy + y)); };
            ASSERT_EQ(outline_check::fault(at, rx, ry, ring), "");
            for (int y = -ry - 2; y <= ry + 2; ++y)
                for (int x = -rx - 2; x <= rx + 2; ++x) {
                    const bool box = std::abs(x) <= rx && std::abs(y) <= ry;
                    if (!box) {
                        ASSERT_EQ(at(x, y), 0) << rx << " x " << ry << " at " << x << "," << y;
                    }
                }
            // Between the two sides of the outline on each row, the fill and nothing else.
            for (int y = -ry + 1; y < ry; ++y) {
                int left = -rx;
                while (at(left, y) != ring) ++left;
                while (at(left, y) == ring) ++left;
                for (int x = left; x <= -left; ++x) ASSERT_EQ(at(x, y), fill) << rx << " x " << ry << " row " << y;
            }
        }
}

TEST_F(Ellipse, RadiusZeroGivesALineOrAPoint) {
    setcolor(9);
    setfillstyle(SOLID_FILL, 2);
    fillellipse(20, 20, 0, 3);
    fillellipse(40, 40, 5, 0);
    fillellipse(60, 60, 0, 0);
    Picture want;
    for (int d = -3; d <= 3; ++d) want.set(20, 20 + d, 9);
    for (int d = -5; d <= 5; ++d) want.set(40 + d, 40, 9);
    want.set(60, 60, 9);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Ellipse, ThickOutlineAndClippingAtTheEdges) {
    setcolor(10);
    setfillstyle(SOLID_FILL, 6);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    fillellipse(320, 200, 25, 14);
    fillellipse(3, 476, 30, 20);  // bottom-left corner, mostly off the screen
    Picture want;
    expect_ellipse(want, 320, 200, 25, 14, 6, 10, 1);
    expect_ellipse(want, 3, 476, 30, 20, 6, 10, 1);
    EXPECT_TRUE(screen_is(want));

    cleardevice();
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setviewport(100, 100, 139, 129, 1);
    fillellipse(20, 15, 30, 25);
    Picture all;
    expect_ellipse(all, 120, 115, 30, 25, 6, 10);
    Picture clipped;
    for (int y = 100; y <= 129; ++y)
        for (int x = 100; x <= 139; ++x) clipped.at(x, y) = all.at(x, y);
    EXPECT_TRUE(screen_is(clipped));
}

TEST_F(Ellipse, RadioButtonDotWithADither) {
    const char dither[8] = {'\xAA', 0x55, '\xAA', 0x55, '\xAA', 0x55, '\xAA', 0x55};
    setfillpattern(dither, 15);
    setcolor(15);
    fillellipse(50, 50, 9, 9);
    Picture want;
    expect_ellipse(want, 50, 50, 9, 9, 1, 15);
    for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x)
            if (want.at(x, y) == 1) want.at(x, y) = ((x + y) % 2 == 0) ? 15 : 0;
    EXPECT_TRUE(screen_is(want));
}

}  // namespace
