// The editor's screen: where the colour box and the tool box lie down the left edge
// (draw/screen/colour_box.h, draw/screen/tool_box.h), the drawing area inside a one-pixel frame, the
// cursor's place on them, and the repair of the screen after a window closes (the blink
// of the current tool and the busy clock have headers of their own). Every size is
// given in the 1280 x 960 reference and scaled to the screen.
#pragma once

#include "draw/model/geometry.h"

constexpr int tool_cells = 9;

// Where everything lies on a W x H screen with N colours.
struct DrawingLayout {
    int width = 0, height = 0, colours = 0;
    int colourCellWidth = 0, colourCellHeight = 0;
    int toolLeft = 0, toolCellWidth = 0, toolCellHeight = 0;
    int cursorWidth = 0, cursorHeight = 0;  // the crosshair's box
    Box area;                               // the drawing area, edges included
    int busyX = 0, busyY = 0;               // centre of the busy clock
    int normalFrameColour = 0, selectedFrameColour = 0, iconColour = 0;
};
DrawingLayout computeDrawingLayout(int width, int height, int colours);

// The layout of the screen in use (set by openDrawingScreen, or by setDrawingLayout for
// a screen that has no boxes yet).
const DrawingLayout& drawingLayout();
const Box& drawingArea();
// Held to the drawing area's columns and rows (edges included).
int clampX(int x);
int clampY(int y);
void setDrawingLayout(int width, int height, int colours);

// 3 inside the drawing area (edges included), 1 on a tool box cell, 2 on a colour box
// cell (with the cell), else 0.
int whereIsCursor(int* cell);
constexpr int cursor_elsewhere = 0, cursor_on_tool = 1, cursor_on_colour = 2, cursor_in_area = 3;

void drawFrame(bool active);
// Black again the strips above, right of and below the drawing area, then the frame.
void cleanMargins();
void clearDrawingArea();

// After a window of the editor closed over (x1, y1)-(x2, y2): nothing when the toolkit put
// the screen back, else the objects are redrawn and, where the window reached, the frame
// and the boxes. 1 when the boxes were drawn again.
int repairRegion(int x1, int y1, int x2, int y2, int restored);
