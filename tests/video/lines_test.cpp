// Pixels, lines, rectangles and polylines: styles, thickness, write modes, clipping.
#include "gfx_session.h"

namespace {

using namespace gfx;
using gfx_test::Picture;
using gfx_test::screen_is;

// Draws with one line setting at a time and compares the whole screen with a picture whose pixels
// are worked out by hand. Each test begins in a freshly started mode with default colour, style
// and write mode, then changes what it needs. Within a test the expected picture often grows along
// with the screen, so a later comparison also proves that the earlier drawing was left alone.
class Lines : public gfx_test::Vga {};

TEST_F(Lines, BothEndsAndTheNearestRowOfEachColumn) {
    setcolor(3);
    line(0, 0, 6, 2);  // y = x / 3 rounded: 0 0 1 1 1 2 2
    line(16, 12, 10, 10);  // the same slope drawn backwards, from the right
    line(30, 5, 30, 9);
    line(40, 0, 43, 3);
    Picture want;
    // At x = 2 the height 0.67 rounds to 1, at x = 5 the height 1.67 rounds to 2. Thirds never
    // fall halfway, so the direction of drawing cannot change a row.
    const int rows[] = {0, 0, 1, 1, 1, 2, 2};
    for (int x = 0; x <= 6; ++x) {
        want.set(x, rows[x], 3);
        want.set(10 + x, 10 + rows[x], 3);
    }
    for (int y = 5; y <= 9; ++y) want.set(30, y, 3);
    for (int i = 0; i <= 3; ++i) want.set(40 + i, i, 3);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Lines, ThickLinesAreThreePixelsAcross) {
    setcolor(2);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 20, 30, 20);
    line(50, 10, 50, 14);
    Picture want;
    // The extra width is one pixel on either side, across the line only; the ends stay at 10 and
    // 30.
    for (int x = 10; x <= 30; ++x)
        for (int y = 19; y <= 21; ++y) want.set(x, y, 2);
    for (int y = 10; y <= 14; ++y)
        for (int x = 49; x <= 51; ++x) want.set(x, y, 2);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Lines, PatternsStepOnePixelAtATimeFromTheFirstEnd) {
    setcolor(1);
    setlinestyle(USERBIT_LINE, 0xF0F0, NORM_WIDTH);
    line(0, 0, 31, 0);
    line(31, 2, 0, 2);  // backwards: the pattern starts at x = 31
    setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);
    line(0, 4, 31, 4);  // pattern 0 draws nothing
    Picture want;
    // 0xF0F0 is used from its top bit, so pixels 0 to 3 and 8 to 11 are drawn; after 16 pixels it
    // starts again.
    for (int i = 0; i < 32; ++i)
        if (i % 8 < 4) {
            want.set(i, 0, 1);
            want.set(31 - i, 2, 1);
        }
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Lines, XorRectangleChangesEachPixelOnceAndUndoesItself) {
    setcolor(5);
    setwritemode(XOR_PUT);
    rectangle(10, 10, 20, 15);
    Picture want;
    // A corner belongs to two sides. Drawn twice it would go from 0 to 5 and back to 0.
    for (int x = 10; x <= 20; ++x) want.set(x, 10, 5), want.set(x, 15, 5);
    for (int y = 10; y <= 15; ++y) want.set(10, y, 5), want.set(20, y, 5);
    EXPECT_TRUE(screen_is(want));
    rectangle(10, 10, 20, 15);
    EXPECT_TRUE(screen_is(Picture{}));

    // Thick lines overlap at their joints; XOR still marks each pixel once.
    const int zigzag[] = {30, 30, 40, 40, 50, 30, 60, 40, 30, 30};
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setwritemode(COPY_PUT);
    drawpoly(5, zigzag);
    // On an empty screen XOR gives the same colour as COPY where a pixel is touched once, so the
    // copied picture is what XOR must produce.
    const Picture copied = gfx_test::screen();
    cleardevice();
    setwritemode(XOR_PUT);
    drawpoly(5, zigzag);
    EXPECT_TRUE(screen_is(copied));
}

TEST_F(Lines, DrawpolyIsOpenUnlessItEndsWhereItStarts) {
    setcolor(4);
    const int open[] = {10, 10, 14, 10, 14, 14};
    drawpoly(3, open);
    Picture want;
    for (int i = 0; i <= 4; ++i) want.set(10 + i, 10, 4), want.set(14, 10 + i, 4);
    EXPECT_TRUE(screen_is(want));
    const int closed[] = {10, 10, 14, 10, 14, 14, 10, 10};
    drawpoly(4, closed);
    // The fourth point equals the first, which adds the diagonal; redrawing the first two sides in
    // the same colour changes nothing.
    for (int i = 0; i <= 4; ++i) want.set(10 + i, 10 + i, 4);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Lines, ViewportMovesTheOriginAndClips) {
    setviewport(100, 50, 109, 59, 1);
    setcolor(6);
    line(-5, 3, 20, 3);
    putpixel(0, 0, 7);
    putpixel(10, 0, 7);  // outside: dropped
    EXPECT_EQ(getpixel(0, 0), 7);
    Picture want;
    // Viewport x from -5 to 20 is cut to 0 to 9, which is 100 to 109 on the screen.
    for (int x = 100; x <= 109; ++x) want.set(x, 53, 6);
    want.set(100, 50, 7);
    EXPECT_TRUE(screen_is(want));

    setviewport(100, 50, 109, 59, 0);  // no clipping: only the screen's edge
    line(-5, 3, 20, 3);
    for (int x = 95; x <= 120; ++x) want.set(x, 53, 6);
    EXPECT_TRUE(screen_is(want));
    line(-200, 0, -90, 0);  // runs off the left edge of the screen
    // Viewport x from -200 to -90 is screen x from -100 to 10, so just 0 to 10 can show.
    for (int x = 0; x <= 10; ++x) want.set(x, 50, 6);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(Lines, LinetoMovesTheCurrentPositionAndLineDoesNot) {
    moveto(5, 6);
    lineto(9, 6);
    EXPECT_EQ(getx(), 9);
    EXPECT_EQ(gety(), 6);
    line(0, 0, 3, 3);
    EXPECT_EQ(getx(), 9);
    // No colour was set, so the line has the starting colour, the highest of the mode.
    EXPECT_EQ(getpixel(7, 6), getmaxcolor());
    clearviewport();
    // Clearing the viewport also takes the current position back to its origin.
    EXPECT_EQ(getx(), 0);
    EXPECT_TRUE(screen_is(Picture{}));
}

}  // namespace
