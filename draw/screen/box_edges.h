// The outline of a box on the screen, and the screen under it: the box's top and bottom
// rows and its left and right columns, saved in one block from the heap and put back,
// so that a frame or a band taken off leaves the picture exact.
#pragma once

#include <cstdint>

#include "draw/model/geometry.h"

struct BoxEdges {
    uint8_t* block = nullptr;
    unsigned rowBytes = 0, columnBytes = 0;

    // Room for the edges of a box as large as `size`; false when the graphics library
    // gives no size or memory is short (the edges then stay empty).
    bool allocate(const Box& size);
    void release();
    // The edges of `b` (no larger than the box allocated for) saved, or put back.
    void save(const Box& b) const;
    void putBack(const Box& b) const;
};

// The box's outline in that colour and line style; the style goes back to solid.
void outlineBox(const Box& b, int colour, int style);
