// Recognition of the dithered third colour of two-colour modes: the checkerboard of
// colours 0 and 1 that stands for colour 2 is turned back into colour number 2.
#pragma once

#include <cstdint>

// Runs over a nibble buffer (two pixels a byte, left pixel high, (x1 - x0) / 2 bytes a
// row, y1 - y0 rows) in place: the inside of each checkerboard first, then its edge
// pixels along the rows and down the columns. Each of the three runs decides from the
// values as they were before that run.
void recognizeDither(int x0, int y0, int x1, int y1, uint8_t* buffer);
