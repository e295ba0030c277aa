// The tool box's cells: the icon of each tool and command.
#pragma once

#include "draw/screen/grid_box.h"

// Draws the icon of tool box cell `cell` in the cell at (x, y).
void drawToolCellContent(const GridBox& box, int cell, int x, int y);
