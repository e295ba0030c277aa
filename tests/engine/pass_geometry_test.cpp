/*
 * Compares strip widths and fusion-dot positions computed from a screen size with tables worked
 * out by hand, without setting a screen mode first.
 */
#include <gtest/gtest.h>

#include "engine/stereo.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

TEST(StripWidth, ByScreenWidthAndInterocularChoice) {
    struct Case { int screenWidth; int widths[3]; };
    const Case cases[] = {{320, {16, 32, 40}}, {640, {40, 64, 80}}, {720, {48, 72, 80}}};
    for (const Case& c : cases)
        for (int choice = 0; choice < 3; ++choice) {
            const int s = stripWidthFor(c.screenWidth, choice);
            EXPECT_EQ(s, c.widths[choice]) << c.screenWidth << " " << choice;
            // The strips have to fill a row with nothing left over, because a conversion over a
            // width that is no multiple of the strip width ends in an internal error.
            EXPECT_EQ(c.screenWidth % s, 0);
        }
}

TEST(StripWidth, ChoicesAndWidthsOutsideTheTable) {
    EXPECT_INTERNAL_ERROR(stripWidthFor(640, 3), "vidstuff", 290);
    EXPECT_INTERNAL_ERROR(stripWidthFor(640, -1), "vidstuff", 290);
    EXPECT_INTERNAL_ERROR(stripWidthFor(800, 0), "vidstuff", 296);
}

TEST(FusionGeometry, StraddlesTheMiddle) {
    struct Case { int w, h, s; FusionGeometry g; };
    const Case cases[] = {
        {640, 350, 64, {16, 22, 4, 24}},  // 10 strips
        {720, 348, 48, {16, 22, 7, 0}},   // 15 strips: the dot starts its strip
        {320, 200, 40, {8, 12, 3, 16}},   // 8 strips
        {640, 480, 80, {16, 32, 3, 32}},  // 8 strips
    };
    for (const Case& c : cases) {
        // For 640 and 64 the dot begins at 4 * 64 + 24 = 280 and is 16 wide, so its centre is 288,
        // the same left centre ScreenDots expects.
        const FusionGeometry g = fusionGeometry(c.w, c.h, c.s);
        EXPECT_EQ(g.width, c.g.width) << c.w << "x" << c.h;
        EXPECT_EQ(g.length, c.g.length) << c.w << "x" << c.h;
        EXPECT_EQ(g.strip, c.g.strip) << c.w << "x" << c.h;
        EXPECT_EQ(g.column, c.g.column) << c.w << "x" << c.h;
    }
}

TEST(FusionGeometry, ScreenDots) {
    struct Case { int w, h, s; FusionDotPlaces p; };
    // The centres lie one strip apart around the middle, (640 - 64) / 2 = 288 and 288 + 64 = 352,
    // and y is twice ry.
    const Case cases[] = {
        {640, 350, 64, {288, 352, 10, 7, 5}},
        {320, 200, 40, {140, 180, 6, 4, 3}},
    };
    for (const Case& c : cases) {
        const FusionDotPlaces p = fusionDotPlaces(c.w, c.h, c.s);
        EXPECT_EQ(p.leftX, c.p.leftX);
        EXPECT_EQ(p.rightX, c.p.rightX);
        EXPECT_EQ(p.y, c.p.y);
        EXPECT_EQ(p.rx, c.p.rx);
        EXPECT_EQ(p.ry, c.p.ry);
    }
}

}  // namespace
