#include "draw/frame_moves.h"

#include <algorithm>

#include "core/internal_error.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/blink.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/editor_commands.h"
#include "draw/object_edits.h"
#include "draw/screen/rubber_band.h"
#include "draw/screen/text_objects.h"
#include "ui/input.h"
#include "video/video_modes.h"

namespace {

constexpr uint32_t update_ticks = 3;  // the band follows at most this often

// The interaction under way, for the idle routine that moves the band.
struct Interaction {
    const DrawObject* object = nullptr;
    bool resizing = false;
    int k = 0;             // resize steps
    bool updateNow = false;
    Box box;               // the box the band stands for, before holding it to the area
};
Interaction now;

int width(const Box& b) { return b.right - b.left; }
int height(const Box& b) { return b.bottom - b.top; }
bool sameBox(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int stringWidth(const DrawObject& o, int size) {
    int w = 0;
    for (const char* p = o.text(); *p; ++p) w += charAdvance(*p, size, o.textWidth(), o.font());
    return w;
}

int textHeight(const DrawObject& o, int size) { return charHeight('A', size, o.textWidth(), o.font()); }

Box boxAtCursor() {
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    return moveBoxAt(*now.object, x, y);
}

void showBand(const Box& b) {
    if (rubberBandShown()) removeRubberBand();
    now.box = b;
    drawRubberBand(b);
}

// The idle routine of both interactions: the blink, and the band following the cursor
// (move) or the step count (resize).
void followIdle() {
    editorIdle();
    if (!now.updateNow && ticks_since(rubberBandTime()) <= update_ticks) return;
    now.updateNow = false;
    if (now.resizing) {
        const Box b = resizedBox(*now.object, &now.k);
        if (!sameBox(b, now.box)) showBand(b);
    } else {
        const Box b = boxAtCursor();
        if (b.left != now.box.left || b.top != now.box.top) showBand(b);
    }
}

bool isFunctionKey(int code) { return code >= KEY_F1 && code <= KEY_F10; }
bool isConfirmation(int code) { return code == KEY_ENTER || code == EV_CLICK || code == EV_DOUBLE_CLICK; }

// Enter or a click on a tool or colour box cell ends the interaction and goes to the
// editor; with a mouse, Enter always counts as the drawing area.
bool onBoxCell(int code) {
    if (code == KEY_ENTER && cursorUsesMouse()) return false;
    const int where = whereIsCursor(nullptr);
    return where == cursor_on_tool || where == cursor_on_colour;
}

enum class Ending { confirmed, left };

// Reads codes until one ends the interaction; *code receives the code to hand back.
Ending follow(int* code) {
    for (;;) {
        const int c = readEditorKey(1, followIdle);
        if (isFunctionKey(c)) {
            *code = c;
            return Ending::left;
        }
        if (moveCursorByKey(c)) continue;
        if (isConfirmation(c)) {
            *code = c;
            return onBoxCell(c) ? Ending::left : Ending::confirmed;
        }
        if (c == KEY_ESC) {
            *code = 0;
            return Ending::left;
        }
        if (now.resizing && (c == '+' || c == '=' || c == '-')) {
            now.k += c == '-' ? -1 : 1;
            now.updateNow = true;
        }
    }
}

bool startInteraction(const DrawObject* o, bool resizing, int k) {
    if (!allocateRubberBand()) {
        showMessageAndRepair(0);
        return false;
    }
    now = Interaction{o, resizing, k, false, {}};
    return true;
}

void endInteraction() {
    releaseRubberBand();
    now = Interaction{};
}

}  // namespace

Box moveBoxAt(const DrawObject& o, int x, int y) {
    const Box& a = drawingArea();
    const int w = width(o.box()), h = height(o.box());
    int left = clampX(x - w / 2), top = clampY(y - h / 2);
    if (left + w > a.right) left = a.right - w;
    const int lower = o.kind() == kind_text ? h / 2 : h;
    if (top + lower > a.bottom) top = a.bottom - lower;
    return {left, top, left + w, clampY(top + h)};
}

Box resizedBox(const DrawObject& o, int* kp) {
    const Box& a = drawingArea();
    const bool text = o.kind() == kind_text;
    // The proportions the object was made with; a damaged record without them uses
    // its box's.
    int w = o.width(), h = o.height();
    if (w <= 0 || h <= 0) w = width(o.box()), h = height(o.box());
    const int step = (scale_x(16) + scale_y(16)) / 2;  // the mean cursor step
    int k = *kp;
    Box box;
    int below = 0;  // how far the box may reach under the area: half a text's height
    bool lowered = false, raised = false;
    for (;;) {
        bool smallest = false;
        if (text) {
            int s = o.textSize() + k;
            if (s <= 0) k -= s, s = 0, smallest = true;
            if (s > text_sizes - 1) k -= s - (text_sizes - 1), s = text_sizes - 1;
            const int tw = stringWidth(o, s), th = textHeight(o, s), t = textHeight(o, o.textSize());
            box.left = (o.left() + o.right()) / 2 - tw / 2;
            box.top = o.top() + t / 2 - th / 2;
            box.right = box.left + tw;
            box.bottom = box.top + th;
            below = th / 2;
        } else {
            const int gx = k * (w * step) / (w + h), gy = k * (h * step) / (w + h);
            box = {o.left() - gx, o.top() - gy, o.right() + gx, o.bottom() + gy};
        }
        if (width(box) > width(a) || height(box) > height(a)) {
            // No smaller size, or a smaller one was too small already: nothing fits.
            if (smallest || raised) InternalError("drawaux", 377);
            --k, lowered = true;
            continue;
        }
        if (k >= 0 || (width(box) > scale_x(12) && height(box) > scale_y(12))) break;
        if (lowered) InternalError("drawaux", 377);
        ++k, raised = true;
    }
    // Into the area, keeping the size.
    if (box.left < a.left) box.right += a.left - box.left, box.left = a.left;
    else if (box.right > a.right) box.left -= box.right - a.right, box.right = a.right;
    if (box.top < a.top) box.bottom += a.top - box.top, box.top = a.top;
    else if (box.bottom - below > a.bottom) {
        const int up = box.bottom - below - a.bottom;
        box.top -= up, box.bottom -= up;
    }
    box = {clampX(box.left), clampY(box.top), clampX(box.right), clampY(box.bottom)};
    *kp = k;
    return box;
}

int moveWithFrame(DrawObject* o, int* newLeft, int* newTop, int* code) {
    *code = 0;
    if (!startInteraction(o, false, 0)) return 0;
    if (o->kind() == kind_text) textExtent(o);
    showBand(boxAtCursor());
    const Ending ending = follow(code);
    if (ending == Ending::confirmed) now.box = boxAtCursor();
    *newLeft = now.box.left;
    *newTop = now.box.top;
    endInteraction();
    return ending == Ending::confirmed;
}

int resizeWithFrame(DrawObject* o, int key) {
    if (o->kind() == kind_text && stringWidth(*o, o->textSize()) >= width(drawingArea())) return 0;
    if (!startInteraction(o, true, key == '-' ? -1 : 1)) return 0;
    showBand(resizedBox(*o, &now.k));
    int code = 0;
    const Ending ending = follow(&code);
    int k = now.k;
    endInteraction();
    if (ending != Ending::confirmed) return code;
    const Box box = resizedBox(*o, &k);
    resizeObject(o, box.left, box.top, box.right, box.bottom, o->kind() == kind_text ? o->textSize() + k : -1);
    return 0;
}
