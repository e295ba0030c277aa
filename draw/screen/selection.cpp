/*
 * Keeps one object selected and framed, with the pixels under its frame saved for that object
 * alone. Changing the selection takes the old frame off, then saves and frames the new object; the
 * tool blinks while something is selected.
 */
#include "draw/screen/selection.h"

#include "core/internal_error.h"
#include "draw/screen/blink.h"
#include "draw/screen/box_edges.h"
#include "draw/screen/cursor.h"
#include "draw/model/draw_object.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/screen/object_drawing.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// The screen under the frame, saved for the object it frames.
struct SavedEdges {
    BoxEdges edges;
    const DrawObject* owner = nullptr;
    Box box;
};
SavedEdges saved;

void freeEdges() {
    saved.edges.release();
    saved = SavedEdges{};
}

// Frees the edges after use, so a saved set goes back to the screen once at most.
void putEdgesBack() {
    hideCursor();
    saved.edges.putBack(saved.box);
    showCursor();
    freeEdges();
}

void saveEdges(const DrawObject* object) {
    freeEdges();
    const Box b = object->box();
    // When memory is short the owner stays null and the frame is still drawn; selectObject then
    // removes it by redrawing.
    if (!saved.edges.allocate(b)) return;
    saved.owner = object;
    saved.box = b;
    hideCursor();
    saved.edges.save(b);
    showCursor();
}

}  // namespace

DrawObject* selectedObject() { return editor.selected; }

void drawSelectionFrame(const DrawObject* object) {
    hideCursor();
    outlineBox(object->box(), 0, gfx::SOLID_LINE);
    outlineBox(object->box(), ui_white(), gfx::DOTTED_LINE);
    showCursor();
}

void selectObject(DrawObject* object) {
    if (object == editor.selected) return;
    DrawObject* old = editor.selected;
    // The old frame comes off while nothing counts as selected: a redraw behind it then
    // draws no frame of the new object under the edges about to be saved.
    editor.selected = nullptr;
    if (old) {
        if (saved.edges.block && saved.owner == old) {
            putEdgesBack();
        } else {
            hideCursor();
            // With no saved edges the frame is blacked out and the objects meeting the box are
            // drawn again.
            outlineBox(old->box(), 0, gfx::SOLID_LINE);
            showCursor();
            redrawRegion(old->left(), old->top(), old->right(), old->bottom(), 1);
        }
    }
    editor.selected = object;
    if (object) {
        // Must precede the frame, or the frame itself would be saved.
        saveEdges(object);
        drawSelectionFrame(object);
    }
    setBlink(object != nullptr);
}

// A result of 1 means the frame is off and nothing is selected; 0 leaves both as they were.
int releaseFrame(DrawObject* object) {
    if (object != editor.selected) InternalError("select", 214);
    if (!saved.edges.block || saved.owner != object) return 0;
    selectObject(nullptr);
    return 1;
}

// Leaves the screen alone: a frame still showing stays until something paints over it.
void forgetSelection() {
    freeEdges();
    editor.selected = nullptr;
    setBlink(false);
}
