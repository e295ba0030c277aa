/*
 * Keeps the clicked points in a fixed list and draws a cross at each one on request, saving the
 * pixels beneath so that the cross can be taken off again. Points and saved images share one heap
 * block, which must be allocated before a point is added. A flag per point tells whether its mark
 * is on the screen and its image therefore in use. Adding a point starts the tool's blink and
 * clearing the list stops it.
 */
#include "draw/screen/markers.h"

#include <algorithm>

#include "draw/screen/blink.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "platform/heap/heap.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr int mark_on_screen = 0x01;
constexpr int mark_first_box = 0x02;

struct Marker {
    int x = 0, y = 0;
    int flags = 0;
};

struct MarkerList {
    Marker* points = nullptr;  // max_markers, then the saved image under each mark
    uint8_t* images = nullptr;
    unsigned imageBytes = 0;
    int count = 0;
};
MarkerList markers;

// Every image slot has the same size, so image i starts i * imageBytes after the first.
void* imageOf(int point) { return markers.images + static_cast<std::size_t>(point) * markers.imageBytes; }

void line(int colour, int x1, int y1, int x2, int y2) {
    set_line_color(colour);
    gfx::line(x1, y1, x2, y2);
}

void drawMark(int point) {
    Marker& p = markers.points[point];
    // Drawing a mark twice would save the mark itself as the background, and removing it would
    // then leave it on the screen.
    if (p.flags & mark_on_screen) return;
    const int m = markSize(), x0 = p.x - m / 2, y0 = p.y - m / 2;
    const bool boxed = (p.flags & mark_first_box) != 0;
    hideCursor();
    // The image must be taken after the cursor is hidden and before the first line, so that it
    // holds just the picture. All the lines below, shadow included, stay inside this square of m x
    // m pixels.
    gfx::getimage(x0, y0, x0 + m - 1, y0 + m - 1, imageOf(point));
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    // A dark shadow one pixel off, so that the mark shows on every colour.
    line(0, x0 + 1, y0, x0 + m - 1, y0 + m - 2);
    line(0, x0 + m - 2, y0, x0, y0 + m - 2);
    if (boxed) {
        set_line_color(0);
        gfx::rectangle(x0 + 1, y0 + 1, x0 + m - 2, y0 + m - 2);
    }
    line(ui_white(), x0, y0, x0 + m - 1, y0 + m - 1);
    line(ui_white(), x0 + m - 1, y0, x0, y0 + m - 1);
    if (boxed) {
        set_line_color(ui_white());
        gfx::rectangle(x0, y0, x0 + m - 1, y0 + m - 1);
    }
    p.flags |= mark_on_screen;
    showCursor();
}

// Uses the point's present coordinates, so it has to run before they change, as moveMarker does.
void removeMark(int point) {
    Marker& p = markers.points[point];
    if (!(p.flags & mark_on_screen)) return;
    const int m = markSize();
    hideCursor();
    gfx::putimage(p.x - m / 2, p.y - m / 2, imageOf(point), gfx::COPY_PUT);
    showCursor();
    p.flags &= ~mark_on_screen;
}

}  // namespace

int markSize() {
    const int h = screen_height();
    // Scales 16 reference pixels, or 24 on low screens, and rounds to the nearest: 200 lines give
    // (3 * 200 * 8 + 480) / 960 = 5.
    return ((h <= 200 ? 3 : 2) * h * 8 + 480) / 960;
}

bool allocateMarkers() {
    const int m = markSize();
    // Drops the old pointers without freeing them, so an earlier block must have been released
    // first. If the allocation fails, the list stays empty with a null points pointer.
    markers = MarkerList{};
    markers.imageBytes = gfx::imagesize(0, 0, m - 1, m - 1);
    const std::size_t bytes = sizeof(Marker) * max_markers + std::size_t{markers.imageBytes} * max_markers;
    void* block = heap::alloc(bytes);
    if (!block) return false;
    markers.points = static_cast<Marker*>(block);
    for (int i = 0; i < max_markers; ++i) markers.points[i] = Marker{};
    markers.images = static_cast<uint8_t*>(block) + sizeof(Marker) * max_markers;
    return true;
}

// Touches no pixels: marks still on the screen have to come off through clearMarkers first, while
// their images exist.
void releaseMarkers() {
    heap::free(markers.points);
    markers = MarkerList{};
}

int addMarker(int x, int y, int drawMarkNow, int firstPointBox) {
    if (markers.count >= max_markers) return 0;
    const int i = markers.count++;
    // The point starts without the on-screen flag, so drawMark will draw it. The square is given
    // to index 0 alone.
    markers.points[i] = Marker{clampX(x), clampY(y), firstPointBox && i == 0 ? mark_first_box : 0};
    if (drawMarkNow) drawMark(i);
    setBlink(true);
    return 1;
}

void moveMarker(int point, int dx, int dy, int drawMarkNow) {
    removeMark(point);
    Marker& p = markers.points[point];
    p.x = clampX(p.x + dx);
    p.y = clampY(p.y + dy);
    if (drawMarkNow) drawMark(point);
}

void clearMarkers() {
    if (!markers.points) return;
    // Marks may overlap, and a later image then contains part of an earlier mark; going backwards
    // puts the original picture back.
    for (int i = markers.count - 1; i >= 0; --i) removeMark(i);
    markers.count = 0;
    setBlink(false);
}

int markerCount() { return markers.count; }
int markerX(int point) { return markers.points[point].x; }
int markerY(int point) { return markers.points[point].y; }

int markerBounds(Box* box) {
    // Starts inside out, so that the first point sets all four sides and an empty list fails the
    // test at the end. The box is written even when the result is 0, as for points (100, 50) and
    // (160, 50), which have no height.
    Box b{screen_width() - 1, screen_height() - 1, 0, 0};
    for (int i = 0; i < markers.count; ++i) {
        b.left = std::min(b.left, markers.points[i].x);
        b.top = std::min(b.top, markers.points[i].y);
        b.right = std::max(b.right, markers.points[i].x);
        b.bottom = std::max(b.bottom, markers.points[i].y);
    }
    *box = b;
    return b.left < b.right && b.top < b.bottom ? 1 : 0;
}
