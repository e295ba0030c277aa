// The colour box (one cell per colour, ordered by level, each labelled with its level)
// and the storage of both boxes down the editor's left edge.
#pragma once

#include "draw/screen/grid_box.h"

struct ColorMap;

GridBox& colourBox();
GridBox& toolBox();
// Allocates the boxes' cell colours for the current layout: false when memory is short.
bool allocateBoxes();
void releaseBoxes();
// The colours ordered by level, highest first, with the map's rule that a level above
// N / 2 stands for level - N. Fills `order` with N colour numbers.
void sortedColours(const ColorMap& map, int colours, int order[16]);
void sortColourBox();
// The label a colour's cell shows: its level times 2^quantumShift.
int colourLabelValue(const ColorMap& map, int colours, int colour);
// The colour shown in colour box cell i.
int colourOfCell(int cell);
void drawBoxes();  // tool box first
void eraseBoxes();

