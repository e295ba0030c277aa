/*
 * Maps screen points to numbered cells and back, and paints cells with their frame, colour and
 * content. The caller owns the box; drawing reads its geometry, selected cell and colour table,
 * and a change of selection alters the stored cell before repainting the two cells concerned. The
 * cursor is hidden around the painting.
 */
#include "draw/screen/grid_box.h"

#include "draw/screen/cursor.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

void fillBox(int x1, int y1, int x2, int y2) {
    int points[18];
    rect_polygon(x1, y1, x2 - x1 + 1, y2 - y1 + 1, 0, points);
    gfx::fillpoly(9, points);
}

}  // namespace

int cellAt(const GridBox& box, int x, int y) {
    // Points outside are turned away before the division, which truncates towards zero: a point 5
    // pixels left of the box would otherwise count as column 0. This also keeps a cell size of
    // zero from becoming a divisor.
    if (x < box.left || x >= box.left + box.columns * box.cellWidth) return -1;
    if (y < box.top || y >= box.top + box.rows * box.cellHeight) return -1;
    return box.columns * ((y - box.top) / box.cellHeight) + (x - box.left) / box.cellWidth;
}

// Gives the top-left pixel of the cell that cellAt would find there: with 2 columns, cell 5 is
// column 1 of row 2.
void cellCorner(const GridBox& box, int cell, int* x, int* y) {
    *x = box.left + cell % box.columns * box.cellWidth;
    *y = box.top + cell / box.columns * box.cellHeight;
}

void cellCentre(const GridBox& box, int cell, int* x, int* y) {
    cellCorner(box, cell, x, y);
    *x += box.cellWidth / 2;
    *y += box.cellHeight / 2;
}

void selectCell(GridBox& box, int cell) {
    if (cell == box.selectedCell) return;
    const int old = box.selectedCell;
    // Stored before the drawing because drawCell chooses the frame by this field; the old cell
    // thus gets its normal frame back.
    box.selectedCell = cell;
    drawCell(box, old);
    drawCell(box, cell);
}

void drawCell(const GridBox& box, int cell, bool blank) {
    int x = 0, y = 0;
    cellCorner(box, cell, &x, &y);
    int w = box.cellWidth, h = box.cellHeight;
    hideCursor();
    // The selected cell's thick frame lies one pixel inside the cell.
    const bool selected = cell == box.selectedCell;
    if (selected) {
        set_colors(box.selectedFrameColour, 0, gfx::SOLID_LINE, gfx::THICK_WIDTH);
        fillBox(x + 1, y + 1, x + w - 2, y + h - 2);
    } else {
        set_colors(box.normalFrameColour, 0, num_colors() == 3 ? gfx::DOTTED_LINE : gfx::SOLID_LINE, gfx::NORM_WIDTH);
        fillBox(x, y, x + w - 1, y + h - 1);
    }
    const int colour = blank ? 0 : box.cellColours[cell];
    set_fill_color(colour);
    set_line_color(colour);
    // The inset is an eighth of the cell, rounded down: a cell 28 pixels wide has its colour in
    // columns 3 to 24.
    fillBox(x + w / 8, y + h / 8, x + w - w / 8 - 1, y + h - h / 8 - 1);
    if (!blank && box.drawCellContent) box.drawCellContent(box, cell, x, y);
    showCursor();
}

void drawGridBox(const GridBox& box) {
    for (int i = 0; i < box.cellCount; ++i) drawCell(box, i);
}

void eraseGridBox(const GridBox& box) {
    hideCursor();
    set_fill_color(0);
    set_line_color(0);
    fillBox(box.left, box.top, box.left + box.columns * box.cellWidth, box.top + box.rows * box.cellHeight + 1);
    showCursor();
}
