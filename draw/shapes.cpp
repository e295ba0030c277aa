/*
 * Turns the marker points into polygon objects: each maker reads the markers, replaces or extends
 * them with the corners of its outline, repeats the first corner to close it, and calls
 * createObject. The marker list is the shared state, so positions must be read before
 * clearMarkers. The regular polygon also asks for its sides and angle, which are remembered in
 * drawSettings.
 */
#include "draw/shapes.h"

#include <cstdlib>

#include "draw/model/draw_object.h"
#include "draw/drawing_dialogs.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/model/geometry.h"
#include "draw/screen/markers.h"
#include "draw/screen/object_drawing.h"
#include "platform/host/host.h"
#include "video/video_modes.h"

namespace {

constexpr uint32_t marks_shown_ms = 200;
constexpr int freehand_closing_point = 40;

// The number of sides and the angle of the first corner for a regular polygon, asked
// in the Polygon Definition window on the remembered values: 1 to go on.
int choosePolygonShape(int* sides, int* angle) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    // The window works directly on the remembered settings. Its area is repaired whatever the
    // answer, before anything else is drawn.
    const int chosen = polygon_definition(&drawSettings.polygonSides, &drawSettings.polygonAngle, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    *sides = drawSettings.polygonSides;
    *angle = drawSettings.polygonAngle;
    return chosen;
}

}  // namespace

void makeRectangle() {
    Box b;
    // The bounds are copied into b first, since clearing the markers loses the points they come
    // from.
    const int ok = markerBounds(&b);
    clearMarkers();
    if (!ok) return;
    const int corners[][2] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}, {b.left, b.top}};
    for (const auto& c : corners) addMarker(c[0], c[1], 0, 0);
    createObject(kind_polygon, 1);
}

void makeRegularPolygon() {
    Box b;
    if (!markerBounds(&b)) {
        clearMarkers();
        return;
    }
    // Leaves the marks visible for a moment before they are cleared and the window opens.
    host::delay_ms(marks_shown_ms);
    clearMarkers();
    int sides = 0, angle = 0;
    if (!choosePolygonShape(&sides, &angle)) return;
    // Halves round down: a box from 100 to 201 gives rx = 50 and cx = 150.
    const int32_t rx = (b.right - b.left) / 2, ry = (b.bottom - b.top) / 2;
    const int32_t cx = b.left + rx, cy = b.top + ry;
    // Runs to i == sides, one full turn on, to close the outline: 4 sides from 45 degrees give 45,
    // 135, 225, 315, 405. The sines are scaled by 10000, and y is subtracted because screen rows
    // grow downwards.
    for (int i = 0; i <= sides; ++i) {
        const int a = (i * 360) / sides + angle;
        addMarker(static_cast<int>(cx + rx * cosDeg(a) / 10000), static_cast<int>(cy - ry * sinDeg(a) / 10000), 0, 0);
    }
    createObject(kind_polygon, 1);
}

void freehandPoint(int x, int y) {
    const int n = markerCount(), m = markSize();
    // Testing n >= 1 first keeps marker 0 from being read when there is none. The point that
    // closes the polygon is not added itself; the first one is repeated in its place.
    if (n >= freehand_closing_point || (n >= 1 && isNear(markerX(0), markerY(0), x, y, m, m))) {
        addMarker(markerX(0), markerY(0), 0, 0);
        createObject(kind_polygon, 1);
        return;
    }
    addMarker(x, y, 1, 1);
}

// Expects the line's two end points in markers 0 and 1.
void makeThickLine() {
    const int px = markerX(0), py = markerY(0), qx = markerX(1), qy = markerY(1);
    const int32_t dx = px - qx, dy = py - qy;
    const int32_t length = intSqrt(dx * dx + dy * dy);
    // Both ends coincide, so there is no direction to widen in, and the divisions below would be
    // by zero.
    if (length == 0) {
        clearMarkers();
        return;
    }
    const int32_t d = lineWidthValue(drawSettings.lineWidth);
    // (ox, oy) is half the width at right angles to the line. On a 640 x 480 screen with d = 4, a
    // line from (100, 50) to (200, 50) has dx = -100 and length 100, so ox = 0 and oy = -400 / 200
    // = -2.
    const int32_t ox = (-dy * ((2 * screen_width() * d + 640) / 1280)) / (2 * length);
    const int32_t oy = (dx * ((2 * screen_height() * d + 480) / 960)) / (2 * length);
    moveMarker(1, -ox, -oy, 0);
    moveMarker(0, -ox, -oy, 0);
    // Markers 0 and 1 have already moved to one side, so the other side is twice the offset away.
    // Taking marker 1 before marker 0 goes round the outline without crossing it: y = 52, 52, 48,
    // 48 in the example above.
    addMarker(markerX(1) + 2 * ox, markerY(1) + 2 * oy, 0, 0);
    addMarker(markerX(0) + 2 * ox, markerY(0) + 2 * oy, 0, 0);
    addMarker(markerX(0), markerY(0), 0, 0);
    createObject(kind_polygon, 1);
}
