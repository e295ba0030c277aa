/*
 * Keeps a copy of the four edges of a box on the screen so that an outline drawn there can be
 * removed. The order is allocate, save, outlineBox, then putBack with the same box, and release at
 * the end. Save and putBack do not check the block, so they need a successful allocate.
 */
#include "draw/screen/box_edges.h"

#include <cstddef>

#include "platform/heap/heap.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

bool BoxEdges::allocate(const Box& size) {
    const unsigned row = gfx::imagesize(size.left, size.top, size.right, size.top);
    const unsigned column = gfx::imagesize(size.left, size.top, size.left, size.bottom);
    if (row == 0 || column == 0) return false;
    // Layout: top row, bottom row, left column, right column. The assignment below drops the old
    // pointer, so an earlier block must be released first.
    auto* b = static_cast<uint8_t*>(heap::alloc(2 * std::size_t{row} + 2 * std::size_t{column}));
    if (!b) return false;
    *this = BoxEdges{b, row, column};
    return true;
}

void BoxEdges::release() {
    heap::free(block);
    *this = BoxEdges{};
}

void BoxEdges::save(const Box& b) const {
    gfx::getimage(b.left, b.top, b.right, b.top, block);
    gfx::getimage(b.left, b.bottom, b.right, b.bottom, block + rowBytes);
    gfx::getimage(b.left, b.top, b.left, b.bottom, block + 2 * rowBytes);
    gfx::getimage(b.right, b.top, b.right, b.bottom, block + 2 * rowBytes + columnBytes);
}

void BoxEdges::putBack(const Box& b) const {
    gfx::putimage(b.left, b.top, block, gfx::COPY_PUT);
    gfx::putimage(b.left, b.bottom, block + rowBytes, gfx::COPY_PUT);
    gfx::putimage(b.left, b.top, block + 2 * rowBytes, gfx::COPY_PUT);
    gfx::putimage(b.right, b.top, block + 2 * rowBytes + columnBytes, gfx::COPY_PUT);
}

void outlineBox(const Box& b, int colour, int style) {
    gfx::setlinestyle(style, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::rectangle(b.left, b.top, b.right, b.bottom);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}
