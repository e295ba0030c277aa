// The layout of the editor's screen, the frame of the drawing area and the repair of the
// screen after a window.
#include "draw/screen/drawing_screen.h"

#include <algorithm>

#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/model/draw_object.h"
#include "draw/screen/object_drawing.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

DrawingLayout layout;

// Scales n from the 1280-wide reference, adding half the divisor so that the division rounds to
// the nearest pixel: on 640 columns, 80 gives (51200 + 640) / 1280 = 40.
int sx(int w, int n) { return (w * n + 640) / 1280; }
int sy(int h, int n) { return (h * n + 480) / 960; }

void paintBlack(int x1, int y1, int x2, int y2) {
    // A margin can be empty: with the area's top at row 1 the upper strip would end at row -1.
    if (x1 > x2 || y1 > y2) return;
    set_fill_color(0);
    gfx::bar(x1, y1, x2, y2);
}

}  // namespace

DrawingLayout computeDrawingLayout(int width, int height, int colours) {
    DrawingLayout l;
    l.width = width;
    l.height = height;
    l.colours = colours;
    l.colourCellWidth = sx(width, 80);
    l.colourCellHeight = sy(height, 56);
    l.toolLeft = sx(width, 80) + sx(width, 16);
    l.toolCellWidth = sx(width, 56);
    l.toolCellHeight = sy(height, 56);
    l.cursorWidth = sx(width, 40);
    l.cursorHeight = sy(height, 40);
    // The rounded widths of the boxes and the gap are added, then half a crosshair box. On 640 x
    // 480 this gives 40 + 28 + 8 + 10 = 86, and the area ends at column 629 and spans rows 10 to
    // 469.
    l.area.left = sx(width, 80) + sx(width, 56) + sx(width, 16) + l.cursorWidth / 2;
    l.area.top = l.cursorHeight / 2;
    l.area.right = width - 1 - l.cursorWidth / 2;
    l.area.bottom = height - 1 - l.cursorHeight / 2;
    l.busyX = l.toolLeft + l.toolCellWidth / 2;
    l.busyY = (tool_cells + 2) * l.toolCellHeight;
    const int highest = colours == 16 ? 15 : colours == 4 ? 3 : 1;
    l.normalFrameColour = colours == 16 ? 1 : 2;
    l.selectedFrameColour = highest;
    l.iconColour = colours == 16 ? 9 : 2;
    return l;
}

const DrawingLayout& drawingLayout() { return layout; }
const Box& drawingArea() { return layout.area; }

int clampX(int x) { return std::clamp(x, layout.area.left, layout.area.right); }
int clampY(int y) { return std::clamp(y, layout.area.top, layout.area.bottom); }

void setDrawingLayout(int width, int height, int colours) { layout = computeDrawingLayout(width, height, colours); }

// The cell is written only for a hit on one of the two boxes; for the other results the caller's
// value stays as it was. A null pointer is accepted.
int whereIsCursor(int* cell) {
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    if (pointInBox(layout.area, x, y)) return cursor_in_area;
    int c = cellAt(toolBox(), x, y);
    if (c >= 0) {
        if (cell) *cell = c;
        return cursor_on_tool;
    }
    c = cellAt(colourBox(), x, y);
    if (c >= 0) {
        if (cell) *cell = c;
        return cursor_on_colour;
    }
    return cursor_elsewhere;
}

// The frame lies one pixel outside the area, so filling the area leaves it whole. Inactive draws
// it in colour 0, which takes it off the screen.
void drawFrame(bool active) {
    hideCursor();
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    set_line_color(active ? ui_white() : 0);
    gfx::rectangle(layout.area.left - 1, layout.area.top - 1, layout.area.right + 1, layout.area.bottom + 1);
    showCursor();
}

void cleanMargins() {
    const Box& a = layout.area;
    const int w = layout.width, h = layout.height;
    hideCursor();
    // The strips keep two pixels away from the area because the frame has the pixel in between.
    // The left side is left out, since the boxes lie there.
    paintBlack(a.left, 0, w - 1, a.top - 2);
    paintBlack(a.right + 2, 0, w - 1, h - 1);
    paintBlack(a.left, a.bottom + 2, w - 1, h - 1);
    showCursor();
    drawFrame(true);
}

void clearDrawingArea() {
    const Box& a = layout.area;
    hideCursor();
    // Sets the outline colour too, because the polygon's outline runs along the area's own edge
    // pixels.
    useObjectColour(0);
    const int points[] = {a.left, a.top, a.left, a.bottom, a.right, a.bottom, a.right, a.top, a.left, a.top};
    gfx::fillpoly(5, points);
    showCursor();
}

int repairRegion(int x1, int y1, int x2, int y2, int restored) {
    if (restored) return 0;
    // Force is 1 because the window may have damaged the front-most object as well.
    redrawRegion(x1, y1, x2, y2, 1);
    const Box& a = layout.area;
    if (x1 < a.left || y1 < a.top || x2 > a.right || y2 > a.bottom) drawFrame(true);
    // Both boxes lie left of the area, so the window's left edge alone tells whether it could have
    // reached them.
    if (x1 < a.left) {
        drawBoxes();
        return 1;
    }
    return 0;
}
