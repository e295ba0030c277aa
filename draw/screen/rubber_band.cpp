#include "draw/screen/rubber_band.h"

#include <algorithm>

#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// One block for the four edges: two rows and two columns of the largest band.
struct Band {
    uint8_t* block = nullptr;
    unsigned rowBytes = 0, columnBytes = 0;
    bool shown = false;
    Box box;
    uint32_t time = 0;
    uint8_t* top() const { return block; }
    uint8_t* bottom() const { return block + rowBytes; }
    uint8_t* left() const { return block + 2 * rowBytes; }
    uint8_t* right() const { return block + 2 * rowBytes + columnBytes; }
};
Band band;

Box heldToArea(const Box& b) {
    const Box& a = drawingArea();
    return {std::clamp(b.left, a.left, a.right), std::clamp(b.top, a.top, a.bottom), std::clamp(b.right, a.left, a.right),
            std::clamp(b.bottom, a.top, a.bottom)};
}

void outline(const Box& b, int colour, int style) {
    gfx::setlinestyle(style, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::rectangle(b.left, b.top, b.right, b.bottom);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

}  // namespace

bool allocateRubberBand() {
    const Box& a = drawingArea();
    const unsigned row = gfx::imagesize(a.left, a.top, a.right, a.top);
    const unsigned column = gfx::imagesize(a.left, a.top, a.left, a.bottom);
    if (row == 0 || column == 0) return false;
    auto* block = static_cast<uint8_t*>(heap::alloc(2 * std::size_t{row} + 2 * std::size_t{column}));
    if (!block) return false;
    band = Band{block, row, column, false, {}, 0};
    return true;
}

void releaseRubberBand() {
    if (band.shown) removeRubberBand();
    heap::free(band.block);
    band = Band{};
}

void drawRubberBand(const Box& box) {
    const Box b = heldToArea(box);
    hideCursor();
    gfx::getimage(b.left, b.top, b.right, b.top, band.top());
    gfx::getimage(b.left, b.bottom, b.right, b.bottom, band.bottom());
    gfx::getimage(b.left, b.top, b.left, b.bottom, band.left());
    gfx::getimage(b.right, b.top, b.right, b.bottom, band.right());
    outline(b, 0, gfx::SOLID_LINE);
    outline(b, ui_white(), gfx::DASHED_LINE);
    showCursor();
    band.box = b;
    band.shown = true;
    band.time = read_ticks();
}

void removeRubberBand() {
    if (!band.shown) return;
    const Box& b = band.box;
    hideCursor();
    gfx::putimage(b.left, b.top, band.top(), gfx::COPY_PUT);
    gfx::putimage(b.left, b.bottom, band.bottom(), gfx::COPY_PUT);
    gfx::putimage(b.left, b.top, band.left(), gfx::COPY_PUT);
    gfx::putimage(b.right, b.top, band.right(), gfx::COPY_PUT);
    showCursor();
    band.shown = false;
}

bool rubberBandShown() { return band.shown; }
Box rubberBandBox() { return band.box; }
uint32_t rubberBandTime() { return band.time; }
