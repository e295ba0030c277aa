/*
 * Shows one dashed rectangle at a time and keeps the pixels under its edges for taking it off.
 * Storage comes first, then drawing and removing alternate: drawing over a shown band would save
 * the band's own pixels as the picture.
 */
#include "draw/screen/rubber_band.h"

#include <algorithm>

#include "draw/screen/box_edges.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

struct Band {
    BoxEdges edges;  // sized for the whole drawing area
    bool shown = false;
    Box box;
    uint32_t time = 0;
};
Band band;

Box heldToArea(const Box& b) {
    const Box& a = drawingArea();
    return {std::clamp(b.left, a.left, a.right), std::clamp(b.top, a.top, a.bottom), std::clamp(b.right, a.left, a.right),
            std::clamp(b.bottom, a.top, a.bottom)};
}

}  // namespace

bool allocateRubberBand() {
    band = Band{};
    return band.edges.allocate(drawingArea());
}

void releaseRubberBand() {
    // The band has to come off while the saved edges still exist.
    if (band.shown) removeRubberBand();
    band.edges.release();
    band = Band{};
}

void drawRubberBand(const Box& box) {
    const Box b = heldToArea(box);
    hideCursor();
    // Saved with the cursor hidden and before the outline, so that neither gets into the picture
    // put back later.
    band.edges.save(b);
    outlineBox(b, 0, gfx::SOLID_LINE);
    outlineBox(b, ui_white(), gfx::DASHED_LINE);
    showCursor();
    band.box = b;
    band.shown = true;
    band.time = read_ticks();
}

void removeRubberBand() {
    if (!band.shown) return;
    hideCursor();
    // Uses the stored box, already held to the area, so it matches what was saved.
    band.edges.putBack(band.box);
    showCursor();
    band.shown = false;
}

bool rubberBandShown() { return band.shown; }
Box rubberBandBox() { return band.box; }
uint32_t rubberBandTime() { return band.time; }
