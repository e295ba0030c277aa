/*
 * Carries out the edits on single drawing objects and repairs the screen after them. A change of
 * place or size works on the stored box in pixels and the vertices in tenths of a pixel, which
 * must change together; checkVertices stops on a mismatch. Moving and cloning share
 * translateObject, which alters only the record, so its callers do the drawing. Stacking order is
 * the order of the object list, with the last object in front. Edits that go through mark the
 * drawing as modified, while refused ones return before touching the object.
 */
#include "draw/object_edits.h"

#include <algorithm>
#include <array>

#include "core/internal_error.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/selection.h"
#include "draw/screen/text_objects.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// Does nothing for an object that is not selected, so callers need not test for it.
void takeFrameOff(DrawObject* o) {
    if (o == selectedObject()) releaseFrame(o);
}

void redrawBox(const Box& b) { redrawRegion(b.left, b.top, b.right, b.bottom, 1); }

// The message reports the rectangle it covered and whether the screen under it was saved;
// repairRegion needs both.
void showAndRepair(int number) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(number, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
}

// Every vertex lies in the box scaled by ten.
void checkVertices(const DrawObject* o, int line) {
    for (int i = 0; i < o->pointCount(); ++i)
        if (o->pointX(i) < 10 * o->left() || o->pointX(i) > 10 * o->right() || o->pointY(i) < 10 * o->top() ||
            o->pointY(i) > 10 * o->bottom())
            InternalError("objman", line);
}

// A vertex coordinate of the old box edges lo..hi mapped onto newLo..newHi (tenths).
int mapCoordinate(int v, int lo, int hi, int newLo, int newHi) {
    // A box without width or height would divide by zero below, so its vertices all land on the
    // new first edge.
    if (lo == hi) return 10 * newLo;
    // Edges 10..20 mapped onto 30..50 send v = 150 to 300 + 20 * 50 / 10 = 400, pixel 40. With
    // newLo above newHi the same formula mirrors the shape.
    return 10 * newLo + (newHi - newLo) * (v - 10 * lo) / (hi - lo);
}

}  // namespace

void bringToFront(DrawObject* o) {
    if (o == lastObject()) return;
    takeFrameOff(o);
    unlinkObject(o);
    linkLast(o);
    redrawBox(o->box());
    selectObject(o);
    editor.modified = 1;
}

void sendToBack(DrawObject* o) {
    if (o == firstObject()) return;
    takeFrameOff(o);
    unlinkObject(o);
    linkFirst(o);
    redrawBox(o->box());
    selectObject(o);
    editor.modified = 1;
}

void translateObject(DrawObject* o, int dx, int dy) {
    // The limits below use the right and bottom edges, so a text's box must first match its
    // string.
    if (o->kind() == kind_text) textExtent(o);
    const Box& a = drawingArea();
    // The later limit wins: an object too wide for the area is aligned with its left edge. With
    // the area's right at 600 and the object's at 590, a dx of 50 becomes 10.
    dx = std::min(dx, a.right - o->right());
    dx = std::max(dx, a.left - o->left());
    dy = std::max(dy, a.top - o->top());
    dy = std::min(dy, o->kind() == kind_text ? a.bottom - (o->top() + o->bottom()) / 2 : a.bottom - o->bottom());
    // A text whose lower half hangs out is stored with its bottom cut at the area's edge;
    // textExtent restores the full height at the next translation.
    o->setBox(std::clamp(o->left() + dx, a.left, a.right), std::clamp(o->top() + dy, a.top, a.bottom),
              std::clamp(o->right() + dx, a.left, a.right), std::clamp(o->bottom() + dy, a.top, a.bottom));
    // Uses the limited dx and dy, not the requested ones, so the vertices keep their place within
    // the box.
    for (int i = 0; i < o->pointCount(); ++i) o->setPoint(i, o->pointX(i) + 10 * dx, o->pointY(i) + 10 * dy);
    checkVertices(o, 402);
    editor.modified = 1;
}

void cloneObject(DrawObject* o, int dx, int dy) {
    DrawObject* copy = poolTake(o->size());
    if (!copy) {
        showAndRepair(0);
        return;
    }
    std::memcpy(copy->data(), o->data(), static_cast<std::size_t>(o->size()));
    linkLast(copy);
    translateObject(copy, dx, dy);
    takeFrameOff(o);
    drawObject(copy, 0);
    selectObject(copy);
}

void moveObject(DrawObject* o, int newLeft, int newTop) {
    if (o->left() == newLeft && o->top() == newTop) return;
    takeFrameOff(o);
    // Must be taken before the translation overwrites the box, so that the redraw covers the old
    // place as well as the new.
    Box area = objectExtent(o);
    eraseObject(o, 0);
    translateObject(o, newLeft - o->left(), newTop - o->top());
    // Reads the box back from the object, because translateObject may have stopped short of the
    // requested position.
    union_rect(&area.left, &area.top, &area.right, &area.bottom, o->left(), o->top(), o->right(), o->bottom());
    redrawBox(area);
    selectObject(o);
}

void resizeObject(DrawObject* o, int l, int t, int r, int b, int textSize) {
    if (o->left() == l && o->top() == t && o->right() == r && o->bottom() == b) {
        if (textSize >= 0) o->setField(record::textSize, textSize);
        return;
    }
    takeFrameOff(o);
    editor.modified = 1;
    // What the letters covered at their old size.
    Box area = objectExtent(o);
    eraseObject(o, 0);
    if (textSize >= 0) o->setField(record::textSize, textSize);
    // The mapping reads the old box, so it must run before setBox. Here l may exceed r, or t
    // exceed b, which flips the shape; setBox then gets the edges sorted.
    for (int i = 0; i < o->pointCount(); ++i)
        o->setPoint(i, mapCoordinate(o->pointX(i), o->left(), o->right(), l, r),
                    mapCoordinate(o->pointY(i), o->top(), o->bottom(), t, b));
    o->setBox(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    checkVertices(o, 455);
    union_rect(&area.left, &area.top, &area.right, &area.bottom, o->left(), o->top(), o->right(), o->bottom());
    redrawBox(area);
    selectObject(o);
}

void deleteObject(DrawObject* o) {
    takeFrameOff(o);
    eraseObject(o, 1);
    unlinkObject(o);
    // A deleted selection must not stay referenced; when another object is selected, it is
    // deselected in the ordinary way.
    if (o == selectedObject()) forgetSelection();
    else selectObject(nullptr);
    editor.modified = 1;
}

void recolourObject(DrawObject* o, int cell) {
    const int colour = colourOfCell(cell);
    // Refused before the frame comes off, so the object and the selection stay as they were.
    if (o->kind() == kind_text && num_colors() == 3 && colour == 2) {
        showAndRepair(16);
        return;
    }
    takeFrameOff(o);
    if (o->kind() == kind_polygon) {
        std::array<int, 2 * max_polygon_points> points{};
        for (int i = 0; i < o->pointCount(); ++i) {
            // Vertices are tenths of a pixel and drawpoly takes x, y pairs in pixels: 1234 becomes
            // 123.
            points[static_cast<std::size_t>(2 * i)] = o->pointX(i) / 10;
            points[static_cast<std::size_t>(2 * i + 1)] = o->pointY(i) / 10;
        }
        // The crosshair keeps a copy of the pixels under it; left on, it would later put back part
        // of the old outline.
        hideCursor();
        gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
        set_line_color(0);
        gfx::drawpoly(o->pointCount(), points.data());
        showCursor();
    }
    o->setColour(colour);
    redrawBox(o->box());
    selectObject(o);
    editor.modified = 1;
}
