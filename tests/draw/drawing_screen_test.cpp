// The editor's screen: the layout on each screen size, the colour box order, the cells
// and the frame, as a user sees them.
#include <gtest/gtest.h>

#include <tuple>

#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "tests/draw/editor_fixture.h"

namespace {

struct LayoutCase {
    int width, height, colours;
    int colourCellW, colourCellH, toolLeft, toolCellW, toolCellH, cursorW, cursorH;
    Box area;
};

TEST(DrawingLayout, OnEveryScreenSize) {
    const LayoutCase cases[] = {
        {640, 480, 16, 40, 28, 48, 28, 28, 20, 20, {86, 10, 629, 469}},
        {640, 350, 16, 40, 20, 48, 28, 20, 20, 15, {86, 7, 629, 342}},
        {640, 200, 3, 40, 12, 48, 28, 12, 20, 8, {86, 4, 629, 195}},
        {320, 200, 4, 20, 12, 24, 14, 12, 10, 8, {43, 4, 314, 195}},
    };
    for (const LayoutCase& c : cases) {
        const DrawingLayout l = computeDrawingLayout(c.width, c.height, c.colours);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(l.colourCellWidth, c.colourCellW);
        EXPECT_EQ(l.colourCellHeight, c.colourCellH);
        EXPECT_EQ(l.toolLeft, c.toolLeft);
        EXPECT_EQ(l.toolCellWidth, c.toolCellW);
        EXPECT_EQ(l.toolCellHeight, c.toolCellH);
        EXPECT_EQ(l.cursorWidth, c.cursorW);
        EXPECT_EQ(l.cursorHeight, c.cursorH);
        EXPECT_EQ(l.area.left, c.area.left);
        EXPECT_EQ(l.area.top, c.area.top);
        EXPECT_EQ(l.area.right, c.area.right);
        EXPECT_EQ(l.area.bottom, c.area.bottom);
        // The busy clock sits under the tool box, two cells below its last one.
        EXPECT_EQ(l.busyX, c.toolLeft + c.toolCellW / 2);
        EXPECT_EQ(l.busyY, 11 * c.toolCellH);
    }
    const DrawingLayout l16 = computeDrawingLayout(640, 480, 16), l4 = computeDrawingLayout(320, 200, 4);
    // normal frame, selected frame, icons
    EXPECT_EQ(std::tuple(l16.normalFrameColour, l16.selectedFrameColour, l16.iconColour), std::tuple(1, 15, 9));
    EXPECT_EQ(std::tuple(l4.normalFrameColour, l4.selectedFrameColour, l4.iconColour), std::tuple(2, 3, 2));
}

TEST(ColourBox, OrderByLevel) {
    ColorMap map;
    setDefaultColorMap(map, 16);
    int order[16];
    sortedColours(map, 16, order);
    const int expected16[16] = {8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(order[i], expected16[i]) << i;
    setDefaultColorMap(map, 3);
    sortedColours(map, 3, order);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
    // Labels: the level times 2^quantumShift (1 on fewer than 5 colours).
    EXPECT_EQ(colourLabelValue(map, 3, 1), 2);
    EXPECT_EQ(colourLabelValue(map, 3, 2), -2);
    setDefaultColorMap(map, 16);
    EXPECT_EQ(colourLabelValue(map, 16, 9), -7);
    EXPECT_EQ(colourLabelValue(map, 16, 8), 8);
    // Equal levels keep the order the exchange sort leaves: 3 and 5 both at level 2.
    map.level[5] = 2;
    sortedColours(map, 16, order);
    const int expectedTie[16] = {8, 7, 6, 4, 3, 5, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(order[i], expectedTie[i]) << i;
}

class DrawingScreenTest : public EditorTest {};

TEST_F(DrawingScreenTest, OpensWithFrameBoxesAndFirstColour) {
    open();
    EXPECT_EQ(colourOfCell(colourBox().selectedCell), 1);  // cell 7 of 16
    EXPECT_EQ(colourBox().selectedCell, 7);
    EXPECT_EQ(toolBox().selectedCell, 0);
    // The frame in the highest colour one pixel outside the area; the area black.
    for (int x : {85, 300, 630}) {
        EXPECT_EQ(pixel(x, 9), 15) << x;
        EXPECT_EQ(pixel(x, 470), 15) << x;
    }
    EXPECT_EQ(pixel(85, 240), 15);
    EXPECT_EQ(pixel(630, 240), 15);
    EXPECT_EQ(pixel(86, 10), 0);
    EXPECT_EQ(pixel(631, 240), 0);
    // Each colour cell's interior shows its colour, from 8 at the top to 9 at the bottom.
    const int expected[16] = {8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixel(5 + 1, 28 * i + 4 + 1), expected[i]) << i;
    // Unselected frames in colour 1, the selected ones thick in 15.
    EXPECT_EQ(pixel(0, 28 * 3 + 10), 1);
    EXPECT_EQ(pixel(2, 28 * 7 + 10), 15);
    EXPECT_EQ(pixel(48 + 2, 10), 15);   // tool cell 0 is selected
    EXPECT_EQ(pixel(48, 28 + 10), 1);   // tool cell 1 is not
    // The rectangle icon fills the inner square of cell 1 in the icon colour.
    EXPECT_EQ(pixel(48 + 14, 28 + 14), 9);
    // Labels: white on the colours up to 8, black on the bright ones above.
    auto inCell = [](int cell, int colour) {
        int n = 0;
        for (int y = 28 * cell + 4; y < 28 * cell + 24; ++y)
            for (int x = 6; x < 34; ++x) n += pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(inCell(0, 15), 5);   // "8" on colour 8
    EXPECT_EQ(inCell(0, 0), 0);
    EXPECT_GT(inCell(9, 0), 5);    // "-1" on colour 15
    EXPECT_GT(inCell(15, 0), 5);   // "-7" on colour 9
    EXPECT_GT(inCell(8, 15), 5);   // "0" on colour 0
}

TEST_F(DrawingScreenTest, CellsUnderThePoint) {
    open();
    const GridBox& tools = toolBox();
    EXPECT_EQ(cellAt(tools, 48, 0), 0);
    EXPECT_EQ(cellAt(tools, 75, 27), 0);
    EXPECT_EQ(cellAt(tools, 48, 28), 1);
    EXPECT_EQ(cellAt(tools, 48 + 28, 10), -1);  // right of the last column
    EXPECT_EQ(cellAt(tools, 47, 10), -1);
    EXPECT_EQ(cellAt(tools, 60, 9 * 28), -1);   // below the last row
    EXPECT_EQ(cellAt(tools, 60, 8 * 28 + 27), 8);
    int x = 0, y = 0;
    cellCentre(tools, 4, &x, &y);
    EXPECT_EQ(x, 62);
    EXPECT_EQ(y, 4 * 28 + 14);
    cellCentre(colourBox(), 15, &x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15 * 28 + 14);
}

TEST_F(DrawingScreenTest, CursorPlaces) {
    open(machineFor(vga640x480, settings::MouseKind::none));
    int cell = -1;
    EXPECT_EQ(whereIsCursor(&cell), cursor_in_area);  // the screen's centre
    setCursor(62, 14 + 28 * 3);
    EXPECT_EQ(whereIsCursor(&cell), cursor_on_tool);
    EXPECT_EQ(cell, 3);
    setCursor(20, 14 + 28 * 2);
    EXPECT_EQ(whereIsCursor(&cell), cursor_on_colour);
    EXPECT_EQ(cell, 2);
    setCursor(80, 240);
    EXPECT_EQ(whereIsCursor(&cell), cursor_elsewhere);
    // Home places the cursor over the colour box; the arrows move 8 pixels, 24 with Shift.
    moveCursorByKey(KEY_HOME);
    EXPECT_EQ(whereIsCursor(&cell), cursor_on_colour);
    EXPECT_EQ(cell, 0);
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    moveCursorByKey(KEY_RIGHT);
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 18);
    moveCursorByKey(key_shift_right);
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 42);
    moveCursorByKey(KEY_PGDN);
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 619);
    EXPECT_EQ(y, 459);
    // Held to the area's rows and right edge, and half a crosshair from the left.
    setCursor(700, 700);
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 629);
    EXPECT_EQ(y, 469);
    setCursor(-5, -5);
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

TEST_F(DrawingScreenTest, CrosshairLeavesThePictureAsItWas) {
    open(machineFor(vga640x480, settings::MouseKind::none));
    rectangle(200, 200, 300, 300, 3);
    setCursor(210, 210);
    // The crosshair: the highest colour along the cursor's row and column, dark beside.
    EXPECT_EQ(pixel(205, 210), 15);
    EXPECT_EQ(pixel(210, 205), 15);
    EXPECT_EQ(pixel(205, 209), 0);
    EXPECT_EQ(pixel(211, 205), 0);
    hideCursor();
    EXPECT_EQ(pixel(205, 210), colourOfCell(3));
    EXPECT_EQ(pixel(205, 209), colourOfCell(3));
    showCursor();
    EXPECT_EQ(pixel(205, 210), 15);
}

TEST_F(DrawingScreenTest, MarginsAreCleanedAndTheFrameRedrawn) {
    open();
    set_fill_color(4);
    gfx::bar(600, 0, 639, 479);
    gfx::bar(100, 0, 200, 8);
    gfx::bar(100, 471, 639, 479);
    cleanMargins();
    EXPECT_EQ(pixel(635, 100), 0);
    EXPECT_EQ(pixel(639, 0), 0);
    EXPECT_EQ(pixel(639, 479), 0);
    EXPECT_EQ(pixel(150, 5), 0);
    EXPECT_EQ(pixel(150, 475), 0);
    EXPECT_EQ(pixel(100, 479), 0);
    EXPECT_EQ(pixel(630, 100), 15);
    EXPECT_EQ(pixel(620, 100), 4);  // inside the area it stays
}

TEST_F(DrawingScreenTest, RepairRedrawsObjectsAndBoxesOnlyWhereNeeded) {
    open();
    rectangle(100, 100, 200, 200, 4);
    const std::vector<uint8_t> before = screenPixels();
    EXPECT_EQ(pixel(120, 120), colourOfCell(4));
    // A window that did not save the screen leaves black behind.
    set_fill_color(0);
    gfx::bar(150, 150, 250, 250);
    EXPECT_EQ(repairRegion(150, 150, 250, 250, 0), 0);
    EXPECT_EQ(screenPixels(), before);
    set_fill_color(0);
    gfx::bar(150, 150, 250, 250);
    EXPECT_EQ(repairRegion(150, 150, 250, 250, 1), 0);  // the toolkit put it back
    EXPECT_EQ(pixel(160, 160), 0);
    // Over the boxes: they are drawn again.
    set_fill_color(0);
    gfx::bar(0, 0, 250, 250);
    EXPECT_EQ(repairRegion(0, 0, 250, 250, 0), 1);
    EXPECT_EQ(pixel(62, 14), 9);   // the ellipse icon
    EXPECT_EQ(pixel(20, 4 * 28 + 5), colourOfCell(4));
    EXPECT_EQ(pixel(120, 120), colourOfCell(4));
    EXPECT_EQ(pixel(85, 100), 15);  // the frame
}

TEST_F(DrawingScreenTest, SelectingACellRedrawsBothAndErasingLeavesBlack) {
    open();
    selectCell(colourBox(), 4);
    EXPECT_EQ(pixel(2, 28 * 7 + 10), 0);   // the old cell's thick frame is gone
    EXPECT_EQ(pixel(0, 28 * 7 + 10), 1);
    EXPECT_EQ(pixel(2, 28 * 4 + 10), 15);  // the new one has it
    eraseBoxes();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 85; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
}

TEST_F(DrawingScreenTest, TheCurrentToolBlinks) {
    open();
    script("wait 1\n");  // virtual time
    auto interior = [] { return pixel(48 + 14, 28 * 1 + 14); };  // the rectangle icon's middle
    selectCell(toolBox(), 1);
    editor.currentTool = 1;
    EXPECT_EQ(interior(), 9);
    setBlink(true);
    EXPECT_EQ(interior(), 0);  // blank at once
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        editorIdle();
        host::wait_for_time();
        if (seen.empty() || seen.back() != interior()) seen.push_back(interior());
    }
    // 40 ticks: back, blank, back again; never faster than every 12 ticks.
    EXPECT_EQ(seen, (std::vector<int>{0, 9, 0, 9}));
    setBlink(false);
    EXPECT_EQ(interior(), 9);
}

TEST_F(DrawingScreenTest, TwoColourModeBoxes) {
    open(machineFor(cga640x200));
    EXPECT_EQ(colourBox().cellCount, 3);
    EXPECT_EQ(colourBox().selectedCell, 0);
    EXPECT_EQ(colourOfCell(0), 1);
    EXPECT_EQ(colourOfCell(1), 0);
    EXPECT_EQ(colourOfCell(2), 2);
    const DrawingLayout& l = drawingLayout();
    EXPECT_EQ(l.area.left, 86);
    EXPECT_EQ(l.area.bottom, 195);
}

}  // namespace
