// The shapes made from marker points: their vertices worked out by hand, their marks on
// the screen while the points are collected, and the cases that make nothing.
#include <gtest/gtest.h>

#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "draw/shapes.h"
#include "tests/draw/editor_fixture.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

Points pointsOf(const DrawObject* o) {
    Points p;
    for (int i = 0; i < o->pointCount(); ++i) p.push_back({o->pointX(i) / 10, o->pointY(i) / 10});
    return p;
}

class ShapesTest : public EditorTest {};

TEST_F(ShapesTest, ADiamondFromFourSidesInASquare) {
    open();
    addMarker(200, 100, 1, 0);
    addMarker(300, 200, 1, 0);
    drawSettings.polygonSides = 4;
    script("key Enter\n");  // the Polygon Definition window shows the 4 sides: Okay
    makeRegularPolygon();
    ASSERT_EQ(objectCount(), 1);
    const DrawObject* o = lastObject();
    EXPECT_EQ(pointsOf(o), (Points{{300, 150}, {250, 100}, {200, 150}, {250, 200}, {300, 150}}));
    EXPECT_EQ(markerCount(), 0);
    EXPECT_EQ(pixel(250, 150), colourOfCell(colourBox().selectedCell));
    EXPECT_EQ(pixel(205, 105), 0);  // the box's corner lies outside the diamond
}

TEST_F(ShapesTest, RectangleDrawnAtOnce) {
    open();
    addMarker(300, 200, 1, 0);
    addMarker(200, 100, 1, 0);
    makeRectangle();
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(pointsOf(lastObject()), (Points{{200, 100}, {300, 100}, {300, 200}, {200, 200}, {200, 100}}));
    EXPECT_EQ(pixel(250, 150), colourOfCell(colourBox().selectedCell));
}

TEST_F(ShapesTest, ADiagonalThickLine) {
    open();
    const std::vector<uint8_t> blank = screenPixels();
    addMarker(200, 100, 1, 0);
    addMarker(300, 200, 1, 0);
    makeThickLine();
    ASSERT_EQ(objectCount(), 1);
    // L = 141; the offset (7, -7) of a 20-wide line, on both sides.
    EXPECT_EQ(pointsOf(lastObject()), (Points{{193, 107}, {293, 207}, {307, 193}, {207, 93}, {193, 107}}));
    EXPECT_EQ(pixel(250, 150), colourOfCell(colourBox().selectedCell));
    // The marks of the two points are gone where the band does not cover them.
    EXPECT_EQ(pixel(300 + 3, 200 + 3), blank[(200 + 3) * 640 + 300 + 3]);
    EXPECT_EQ(pixel(196, 96), 0);
}

TEST_F(ShapesTest, NothingFromPointsOnOneLine) {
    open();
    addMarker(200, 100, 1, 0);
    addMarker(200, 300, 1, 0);
    makeRegularPolygon();
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(markerCount(), 0);
    addMarker(200, 100, 1, 0);
    addMarker(200, 100, 1, 0);
    makeThickLine();
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(markerCount(), 0);
    addMarker(200, 100, 1, 0);
    addMarker(300, 100, 1, 0);
    makeRectangle();
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(markerCount(), 0);
}

TEST_F(ShapesTest, MarksShowWhileCollectingAndLeaveNoTrace) {
    open();
    const std::vector<uint8_t> before = screenPixels();
    EXPECT_FALSE(blinkOn());
    freehandPoint(200, 200);
    freehandPoint(300, 200);
    EXPECT_TRUE(blinkOn());
    // Marks of 8 pixels: both diagonals in the highest colour; the first point boxed.
    const int x0 = 200 - 4, y0 = 200 - 4, x1 = 300 - 4;
    EXPECT_EQ(pixel(x0, y0), 15);
    EXPECT_EQ(pixel(x0 + 7, y0 + 7), 15);
    EXPECT_EQ(pixel(x0 + 7, y0), 15);
    EXPECT_EQ(pixel(x0 + 3, y0), 15);  // the box's edge
    EXPECT_EQ(pixel(x1 + 3, y0), 0);   // no box on the second point
    EXPECT_EQ(pixel(x1, y0), 15);
    EXPECT_EQ(pixel(x1 + 1, y0), 0);   // the dark shadow beside the diagonal
    clearMarkers();
    EXPECT_FALSE(blinkOn());
    // Apart from the blinking tool cell, the screen is as it was.
    const std::vector<uint8_t> after = screenPixels();
    for (int y = 0; y < 480; ++y)
        for (int x = 86; x < 640; ++x) ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
}

TEST_F(ShapesTest, FreehandClosesNearItsFirstPointOrAtThe41st) {
    open();
    freehandPoint(200, 200);
    freehandPoint(300, 210);
    freehandPoint(250, 300);
    freehandPoint(208, 192);  // within the mark's size of the first point
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(pointsOf(lastObject()), (Points{{200, 200}, {300, 210}, {250, 300}, {200, 200}}));
    for (int i = 0; i < 40; ++i) freehandPoint(100 + 12 * i, 100 + (i % 2) * 50);
    EXPECT_EQ(markerCount(), 40);
    freehandPoint(400, 400);  // the 41st closes the polygon and adds no point of its own
    ASSERT_EQ(objectCount(), 2);
    EXPECT_EQ(lastObject()->pointCount(), 41);
    EXPECT_EQ(lastObject()->pointX(40), lastObject()->pointX(0));
    // Two equal points make nothing.
    freehandPoint(200, 200);
    freehandPoint(202, 202);
    EXPECT_EQ(objectCount(), 2);
    EXPECT_EQ(markerCount(), 0);
}

TEST_F(ShapesTest, MarkersHoldAtMost41PointsInsideTheArea) {
    open();
    for (int i = 0; i < 41; ++i) EXPECT_EQ(addMarker(100 + i, 100, 0, 0), 1) << i;
    EXPECT_EQ(addMarker(300, 300, 0, 0), 0);
    EXPECT_EQ(markerCount(), 41);
    clearMarkers();
    addMarker(0, 700, 0, 0);
    EXPECT_EQ(markerX(0), 86);
    EXPECT_EQ(markerY(0), 469);
    moveMarker(0, 1000, -1000, 0);
    EXPECT_EQ(markerX(0), 629);
    EXPECT_EQ(markerY(0), 10);
    clearMarkers();
}

}  // namespace
