#include "draw/screen/selection.h"

#include "core/internal_error.h"
#include "draw/screen/blink.h"
#include "draw/screen/cursor.h"
#include "draw/model/draw_object.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/screen/object_drawing.h"
#include "platform/heap/heap.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// The screen under the frame: the top and bottom rows and the left and right columns of
// the box, in one block.
struct SavedEdges {
    uint8_t* block = nullptr;
    const DrawObject* owner = nullptr;
    Box box;
    unsigned rowBytes = 0, columnBytes = 0;
    uint8_t* top() const { return block; }
    uint8_t* bottom() const { return block + rowBytes; }
    uint8_t* left() const { return block + 2 * rowBytes; }
    uint8_t* right() const { return block + 2 * rowBytes + columnBytes; }
};
SavedEdges edges;

void freeEdges() {
    heap::free(edges.block);
    edges = SavedEdges{};
}

void putEdgesBack() {
    const Box& b = edges.box;
    hideCursor();
    gfx::putimage(b.left, b.top, edges.top(), gfx::COPY_PUT);
    gfx::putimage(b.left, b.bottom, edges.bottom(), gfx::COPY_PUT);
    gfx::putimage(b.left, b.top, edges.left(), gfx::COPY_PUT);
    gfx::putimage(b.right, b.top, edges.right(), gfx::COPY_PUT);
    showCursor();
    freeEdges();
}

void saveEdges(const DrawObject* object) {
    freeEdges();
    const Box b = object->box();
    const unsigned row = gfx::imagesize(b.left, b.top, b.right, b.top);
    const unsigned column = gfx::imagesize(b.left, b.top, b.left, b.bottom);
    if (row == 0 || column == 0) return;
    auto* block = static_cast<uint8_t*>(heap::alloc(2 * std::size_t{row} + 2 * std::size_t{column}));
    if (!block) return;
    edges = SavedEdges{block, object, b, row, column};
    hideCursor();
    gfx::getimage(b.left, b.top, b.right, b.top, edges.top());
    gfx::getimage(b.left, b.bottom, b.right, b.bottom, edges.bottom());
    gfx::getimage(b.left, b.top, b.left, b.bottom, edges.left());
    gfx::getimage(b.right, b.top, b.right, b.bottom, edges.right());
    showCursor();
}

void frameRectangle(const Box& b, int colour, int style) {
    gfx::setlinestyle(style, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::rectangle(b.left, b.top, b.right, b.bottom);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

}  // namespace

DrawObject* selectedObject() { return editor.selected; }

void drawSelectionFrame(const DrawObject* object) {
    hideCursor();
    frameRectangle(object->box(), 0, gfx::SOLID_LINE);
    frameRectangle(object->box(), ui_white(), gfx::DOTTED_LINE);
    showCursor();
}

void selectObject(DrawObject* object) {
    if (object == editor.selected) return;
    DrawObject* old = editor.selected;
    // The old frame comes off while nothing counts as selected: a redraw behind it then
    // draws no frame of the new object under the edges about to be saved.
    editor.selected = nullptr;
    if (old) {
        if (edges.block && edges.owner == old) {
            putEdgesBack();
        } else {
            hideCursor();
            frameRectangle(old->box(), 0, gfx::SOLID_LINE);
            showCursor();
            redrawRegion(old->left(), old->top(), old->right(), old->bottom(), 1);
        }
    }
    editor.selected = object;
    if (object) {
        saveEdges(object);
        drawSelectionFrame(object);
    }
    setBlink(object != nullptr);
}

int releaseFrame(DrawObject* object) {
    if (object != editor.selected) InternalError("select", 214);
    if (!edges.block || edges.owner != object) return 0;
    selectObject(nullptr);
    return 1;
}

void forgetSelection() {
    freeEdges();
    editor.selected = nullptr;
    setBlink(false);
}
