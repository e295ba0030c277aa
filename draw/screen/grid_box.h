// A column (or grid) of cells: the colour box and the tool box share it. Cells are
// numbered row by row; the selected one has a thick frame.
#pragma once

#include <cstdint>

struct GridBox {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 1;
    int cellWidth = 0;
    int cellHeight = 0;
    int cellCount = 0;
    int selectedCell = 0;
    int normalFrameColour = 0;
    int selectedFrameColour = 0;
    uint8_t* cellColours = nullptr;  // one colour per cell, painted inside it
    // Draws the icon or label of cell i whose top-left corner is (x, y).
    void (*drawCellContent)(const GridBox& box, int cell, int x, int y) = nullptr;
};

// The cell under the point, or -1.
int cellAt(const GridBox& box, int x, int y);
void cellCorner(const GridBox& box, int cell, int* x, int* y);
void cellCentre(const GridBox& box, int cell, int* x, int* y);
// Nothing when the cell is already selected; else the old and the new cell are drawn.
void selectCell(GridBox& box, int cell);
// Frame, interior and content; a blank cell shows its interior in colour 0 only.
void drawCell(const GridBox& box, int cell, bool blank = false);
void drawGridBox(const GridBox& box);
void eraseGridBox(const GridBox& box);
