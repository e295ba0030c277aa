// Making, drawing, redrawing and erasing drawing objects. The screen is the drawing's
// only image, so every repair draws the objects meeting a rectangle again.
#include "draw/screen/object_drawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/internal_error.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/busy_clock.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/effects_3d.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/model/object_pool.h"
#include "draw/screen/selection.h"
#include "draw/screen/text_objects.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// Held to the drawing area: outside it, text's ink is cleaned off with the margins
// whenever text is drawn, and the frame around the area is not the drawing's.
Box withinArea(Box b) {
    // The result is inside out, with left beyond right or top beyond bottom, when the box lies
    // wholly outside the area.
    const Box& a = drawingArea();
    return {std::max(b.left, a.left), std::max(b.top, a.top), std::min(b.right, a.right), std::min(b.bottom, a.bottom)};
}

void fillClosedBox(const Box& b) {
    const int points[] = {b.left, b.top, b.left, b.bottom, b.right, b.bottom, b.right, b.top, b.left, b.top};
    gfx::fillpoly(5, points);
}

// Each pass is one filled shape over the passes before it.
void drawEllipsePass(const DrawObject& o, int pass) {
    // The centre is halved in whole pixels, so an odd sum rounds down: edges 10 and 21 give 15.
    // The passes share this centre and differ in their radii.
    const int cx = (o.left() + o.right()) / 2, cy = (o.top() + o.bottom()) / 2;
    int rx = 0, ry = 0;
    ellipsePassRadii(o, pass, &rx, &ry);
    gfx::fillellipse(cx, cy, rx, ry);
}

void drawPolygonPass(const DrawObject& o, int pass) {
    std::array<int, 2 * max_pass_points> points{};
    const int count = polygonPassPoints(o, pass, points.data());
    // A pass may yield no points, and then nothing is drawn for it.
    if (count > 0) gfx::fillpoly(count, points.data());
}

}  // namespace

// The filled shapes here also draw an outline in the line colour; setting the fill alone would
// leave a border in whatever colour was used last.
void useObjectColour(int colour) {
    set_fill_color(colour);
    set_line_color(colour);
}

// Turns the markers and the current settings into one object at the end of the list, which is the
// front. Whether it succeeds or returns 0, the markers are gone afterwards. A flat box, with no
// width or no height, makes no object.
int createObject(int kind, int drawNow) {
    Box box;
    if (!markerBounds(&box)) {
        clearMarkers();
        return 0;
    }
    std::array<int, 2 * max_markers> points{};
    // The shape holds the address of the points array, which the loop below fills before the shape
    // is used. Other kinds than polygons have 0 vertices and skip that loop.
    NewObject shape{kind, colourOfCell(colourBox().selectedCell), box, kind == kind_polygon ? markerCount() : 0,
                    points.data(), kind == kind_text ? textEntryBuffer : "", drawSettings.textSize,
                    drawSettings.textWidth, drawSettings.font};
    for (int i = 0; i < shape.vertices; ++i) {
        points[static_cast<std::size_t>(2 * i)] = markerX(i);
        points[static_cast<std::size_t>(2 * i + 1)] = markerY(i);
    }
    const int size = newObjectSize(shape);
    if (kind < kind_ellipse || kind > kind_text) InternalError("objects", 118);
    if (static_cast<uint32_t>(size) > poolFreeBytes()) {
        // The marks come off before the message opens: their saved images would otherwise be put
        // back over the window.
        clearMarkers();
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
        show_message(0, &x1, &y1, &x2, &y2, &saved);
        repairRegion(x1, y1, x2, y2, saved);
        if (kind == kind_text) {
            // Its letters are on the screen already, reaching past the box.
            const Box inked = withinArea(
                lineExtent(textEntryBuffer, box.left, box.top, drawSettings.textSize, drawSettings.textWidth, drawSettings.font));
            hideCursor();
            useObjectColour(0);
            // Both the box and the inked extent are blacked, since neither need contain the other.
            // Their union is then redrawn to bring back the objects that lay beneath the letters.
            fillClosedBox(box);
            fillClosedBox(inked);
            showCursor();
            union_rect(&box.left, &box.top, &box.right, &box.bottom, inked.left, inked.top, inked.right, inked.bottom);
            redrawRegion(box.left, box.top, box.right, box.bottom, 1);
        }
        return 0;
    }
    DrawObject* o = poolTake(size);
    writeNewObject(o, size, shape);
    linkLast(o);
    // Must follow the copying of the points, as it empties the list, and precede the drawing, as
    // the images put back would cut pieces of the old picture into the new shape.
    clearMarkers();
    editor.modified = 1;
    if (drawNow) drawObject(o, 1);
    return 1;
}

// The passes are painted in rising order, each over the last, and the selection frame comes after
// them so that no pass covers it.
int drawObject(DrawObject* object, int showSelection) {
    if (object->hidden()) return 0;
    const int kind = object->kind();
    if (kind < kind_ellipse || kind > kind_text) InternalError("objects", 215);
    hideCursor();
    if (kind == kind_text) {
        drawTextObject(object, nullptr, nullptr);
    } else {
        const int effect = object->effect();
        // The star effect is refused for an ellipse; the other effects in the range are accepted
        // for both shapes.
        if (effect < effect_none || effect > effect_star || (effect == effect_star && kind == kind_ellipse))
            InternalError("objects", 226);
        const int passes = passCount(*object);
        for (int i = 0; i < passes; ++i) {
            const int colour = passColour(*object, i);
            useObjectColour(colour);
            if (kind == kind_ellipse) drawEllipsePass(*object, i);
            else drawPolygonPass(*object, i);
            busyTick(colour);
        }
    }
    if (showSelection && object == selectedObject()) drawSelectionFrame(object);
    showCursor();
    return 1;
}

// Repaints from back to front while the rectangle grows, because a repainted object covers parts
// of those in front of it. With (100, 100)-(150, 150), an object at (140, 140)-(300, 200) widens
// it to (100, 100)-(300, 200); one further forward at (250, 120)-(320, 180) missed the first
// rectangle but meets this one, and is drawn too.
void redrawRegion(int x1, int y1, int x2, int y2, int force) {
    hideCursor();
    const bool busy = textObjectCount() > 0;
    if (busy) showBusy();
    Box rect{x1, y1, x2, y2};
    DrawObject* front = lastObject();
    int drawn = 0;
    bool selectedDrawn = false;
    for (DrawObject* o = firstObject(); o; o = nextObject(o)) {
        // Without force the front-most object is considered only once something behind it has been
        // repainted. Hidden objects are passed over, which eraseObject relies on.
        const bool considered = (o != front || force || drawn > 0) && !o->hidden();
        const Box extent = considered ? objectExtent(o) : Box{};
        if (considered && boxesMeet(extent, rect)) {
            if (o->kind() == kind_text) {
                // Text gets the rectangle's left and right sides to update by the letters it
                // redraws; the rows are widened here by the whole extent.
                redrawTextLetters(o, &rect.left, &rect.right);
                rect.top = std::min(rect.top, extent.top);
                rect.bottom = std::max(rect.bottom, extent.bottom);
            } else {
                // The selection frame is held back here and drawn once after the loop, so that
                // objects further forward cannot paint over it.
                drawObject(o, 0);
                union_rect(&rect.left, &rect.top, &rect.right, &rect.bottom, o->left(), o->top(), o->right(), o->bottom());
            }
            ++drawn;
            if (o == selectedObject()) selectedDrawn = true;
        }
        busyTick(gfx::getcolor());
    }
    if (selectedDrawn) drawSelectionFrame(selectedObject());
    if (busy) hideBusy();
    showCursor();
}

Box objectExtent(const DrawObject* object) {
    if (object->kind() != kind_text) return object->box();
    return withinArea(textObjectExtent(object));
}

// The erased rectangle also cuts into other objects. Without redrawBehind they stay damaged until
// the caller repaints them.
void eraseObject(DrawObject* object, int redrawBehind) {
    const Box extent = objectExtent(object);
    hideCursor();
    useObjectColour(0);
    fillClosedBox(extent);
    showCursor();
    if (!redrawBehind) return;
    const int flags = object->flags();
    // Hidden for the length of the redraw, so that the object just erased is not drawn again. The
    // saved flags are then put back, which keeps an object hidden if it was so before.
    object->setFlags(flags | flag_hidden);
    redrawRegion(extent.left, extent.top, extent.right, extent.bottom, 1);
    object->setFlags(flags);
}
