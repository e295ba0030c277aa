// The colour box (one cell per colour, ordered by level, each labelled with its level)
// and the storage of both boxes: their cells and the colour block of their cells.
#include <cstdio>

#include "core/colormap.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/screen/tool_box.h"
#include "platform/heap/heap.h"
#include "video/video_modes.h"

namespace {

GridBox colourCells;
GridBox toolCells;
// One heap block for both boxes: the colour box's bytes first, then the tool box's. Null means
// that the boxes are not allocated.
uint8_t* cellColourBlock = nullptr;

// A level above N / 2 stands for level - N.
int signedLevel(const ColorMap& map, int colours, int colour) {
    const int v = map.level[colour];
    // With 16 colours level 8 stays 8, while 9 becomes -7 and 15 becomes -1.
    return v > colours / 2 ? v - colours : v;
}

void drawLabel(const GridBox& box, int cell, int x, int y) {
    const int n = num_colors();
    const int c = box.cellColours[cell];
    char text[12];
    std::snprintf(text, sizeof text, "%d", colourLabelValue(editor.map, n, c));
    // Tells that the label itself is drawn in colour 0, and goes by colour number, not level:
    // colour 1 of three, or 9 to 15 of sixteen.
    const bool dark = n == 3 ? c == 1 : c > n / 2;
    text_centred_in_box(x, y, x + box.cellWidth - 1, y + box.cellHeight - 1, text, dark ? 0 : ui_white(), 1);
}

}  // namespace

GridBox& colourBox() { return colourCells; }
GridBox& toolBox() { return toolCells; }

// Takes its measures from drawingLayout, which must be set up before. On false both boxes are left
// as they were.
bool allocateBoxes() {
    const DrawingLayout& l = drawingLayout();
    cellColourBlock = static_cast<uint8_t*>(heap::alloc(static_cast<std::size_t>(l.colours + tool_cells)));
    if (!cellColourBlock) return false;

    colourCells = GridBox{};
    colourCells.rows = colourCells.cellCount = l.colours;
    colourCells.cellWidth = l.colourCellWidth;
    colourCells.cellHeight = l.colourCellHeight;
    // The cell just before the middle: 7 of 16 colours, 0 of 3.
    colourCells.selectedCell = l.colours / 2 - 1;
    colourCells.normalFrameColour = l.normalFrameColour;
    colourCells.selectedFrameColour = l.selectedFrameColour;
    colourCells.cellColours = cellColourBlock;
    colourCells.drawCellContent = drawLabel;

    toolCells = GridBox{};
    toolCells.left = l.toolLeft;
    toolCells.rows = toolCells.cellCount = tool_cells;
    toolCells.cellWidth = l.toolCellWidth;
    toolCells.cellHeight = l.toolCellHeight;
    toolCells.normalFrameColour = l.normalFrameColour;
    toolCells.selectedFrameColour = l.selectedFrameColour;
    // With 16 colours the tool cells' bytes begin at offset 16, so only the block's start may be
    // freed.
    toolCells.cellColours = cellColourBlock + l.colours;
    for (int i = 0; i < tool_cells; ++i) toolCells.cellColours[i] = 0;
    toolCells.drawCellContent = drawToolCellContent;
    return true;
}

void releaseBoxes() {
    heap::free(cellColourBlock);
    cellColourBlock = nullptr;
    // Both pointers lead into the freed block; code outside tests them for null before drawing a
    // cell.
    colourCells.cellColours = toolCells.cellColours = nullptr;
}

int colourLabelValue(const ColorMap& map, int n, int colour) {
    // A multiplication, because the level may be negative: level 14 of 16 with a shift of 2 gives
    // -2 * 4 = -8.
    return signedLevel(map, n, colour) * (1 << map.quantumShift);
}

void sortedColours(const ColorMap& map, int n, int order[16]) {
    for (int i = 0; i < n; ++i) order[i] = i;
    // Exchange sort, highest signed level first: four colours with levels 0, 1, 2, 3 count as 0,
    // 1, 2, -1 and come out as 2, 1, 0, 3.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (signedLevel(map, n, order[i]) < signedLevel(map, n, order[j])) {
                const int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
}

// Has to run after allocateBoxes, which leaves the colour cells unfilled, and again when the map's
// levels change. The local array limits the box to 16 colours.
void sortColourBox() {
    int order[16];
    const int n = colourCells.cellCount;
    sortedColours(editor.map, n, order);
    for (int i = 0; i < n; ++i) colourCells.cellColours[i] = static_cast<uint8_t>(order[i]);
}

// The cell is not checked against the cell count; the caller must pass a valid one.
int colourOfCell(int cell) { return colourCells.cellColours[cell]; }

void drawBoxes() {
    if (!cellColourBlock) return;
    drawGridBox(toolCells);
    drawGridBox(colourCells);
}

void eraseBoxes() {
    if (!cellColourBlock) return;
    eraseGridBox(colourCells);
    eraseGridBox(toolCells);
}
