// Filled ellipses: the covered pixels, the outline ring, thickness, clipping, radius 0.
#include "gfx_session.h"

namespace {

using namespace gfx;
using gfx_test::Picture;
using gfx_test::screen_is;

bool covered(long long x, long long y, long long rx, long long ry) {
    if (rx == 0) return x == 0 && y >= -ry && y <= ry;
    if (ry == 0) return y == 0 && x >= -rx && x <= rx;
    return x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry;
}

// Expected picture: covered pixels with an uncovered 4-neighbour are the ring (colour
// `ring`), the other covered ones the fill; the ring widened by `grow` on each side.
void expect_ellipse(Picture& pic, int cx, int cy, int rx, int ry, uint8_t fill, uint8_t ring, int grow = 0) {
    Picture rings = pic;
    for (int y = -ry - 1; y <= ry + 1; ++y)
        for (int x = -rx - 1; x <= rx + 1; ++x) {
            if (!covered(x, y, rx, ry)) continue;
            const bool edge = !covered(x - 1, y, rx, ry) || !covered(x + 1, y, rx, ry) || !covered(x, y - 1, rx, ry) ||
                              !covered(x, y + 1, rx, ry);
            if (!edge) {
                pic.set(cx + x, cy + y, fill);
                continue;
            }
            for (int j = -grow; j <= grow; ++j)
                for (int i = -grow; i <= grow; ++i) rings.set(cx + x + i, cy + y + j, 1);
        }
    for (std::size_t i = 0; i < pic.px.size(); ++i)
        if (rings.px[i] == 1) pic.px[i] = ring;
}

class Ellipse : public gfx_test::Vga {};

TEST_F(Ellipse, CoveredPixelsAndRingAtOddRadii) {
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
