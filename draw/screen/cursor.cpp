/*
 * Shows the editor's crosshair and text caret by saving the pixels beneath and putting them back.
 * With a mouse in use, the cursor calls go to the mouse pointer instead, but the caret is still
 * drawn here. Each mark has a hide count and is on the screen only at 0, so hides nest and need
 * matching shows. Code that draws on the screen hides the cursor first, or the saved pixels would
 * go stale. Crosshair and caret share one save area, so the crosshair must be hidden while the
 * caret is up.
 */
#include "draw/screen/cursor.h"

#include <algorithm>
#include <array>

#include "core/internal_error.h"
#include "draw/screen/drawing_screen.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// Starts hidden with a count of 1, so the first showCursor draws it. The saved corner is kept
// apart from x and y, because the pixels must go back where they were taken.
struct CursorState {
    int x = 0, y = 0;
    int hideCount = 1;  // the crosshair is on the screen at 0
    void* saveArea = nullptr;
    int savedLeft = 0, savedTop = 0;
};
CursorState cursor;

struct CaretState {
    bool active = false;
    int x = 0, y = 0, height = 0;
    int hideCount = 1;
    // 1 while the blink holds the caret off, which adds one to hideCount.
    int phase = 0;
    bool onScreen = false;  // false when its box had no width
    int savedLeft = 0, savedTop = 0;
};
CaretState caret;

int cursorColour() { return ui_white(); }

// The crosshair's box about (x, y).
Box crosshairBox(int x, int y) {
    const DrawingLayout& l = drawingLayout();
    const int cw = l.cursorWidth, ch = l.cursorHeight;
    // Spans exactly cw by ch pixels for odd and even sizes: a width of 17 gives x - 8 .. x + 8,
    // one of 16 gives x - 8 .. x + 7.
    return {x - cw / 2, y - ch / 2, x + cw - cw / 2 - 1, y + ch - ch / 2 - 1};
}

void solidLine(int colour, int x1, int y1, int x2, int y2) {
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::line(x1, y1, x2, y2);
}

void putCrosshair() {
    const Box b = crosshairBox(cursor.x, cursor.y);
    // The pixels must be saved before the first line is drawn.
    gfx::getimage(b.left, b.top, b.right, b.bottom, cursor.saveArea);
    cursor.savedLeft = b.left;
    cursor.savedTop = b.top;
    solidLine(0, b.left, cursor.y - 1, b.right, cursor.y - 1);
    solidLine(0, cursor.x + 1, b.top, cursor.x + 1, b.bottom);
    // Drawn after the lines in colour 0, which lie one pixel above and to the right, so the bright
    // cross is unbroken where they meet.
    solidLine(cursorColour(), b.left, cursor.y, b.right, cursor.y);
    solidLine(cursorColour(), cursor.x, b.top, cursor.x, b.bottom);
}

// Cursor keys: where the key sends the cursor (absolute) or how far it moves it.
struct CursorKey {
    int code;
    bool absolute;
    void (*target)(int* x, int* y);
};

void homeTarget(int* x, int* y) { *x = scale_x(20), *y = scale_y(20); }
void pageUpTarget(int* x, int* y) { *x = drawingArea().right - scale_x(20), *y = scale_y(20); }
void endTarget(int* x, int* y) { *x = scale_x(20), *y = drawingArea().bottom - scale_y(20); }
void pageDownTarget(int* x, int* y) { *x = drawingArea().right - scale_x(20), *y = drawingArea().bottom - scale_y(20); }
void upStep(int* x, int* y) { *x = 0, *y = -cursorStepY(); }
void downStep(int* x, int* y) { *x = 0, *y = cursorStepY(); }
void leftStep(int* x, int* y) { *x = -cursorStepX(), *y = 0; }
void rightStep(int* x, int* y) { *x = cursorStepX(), *y = 0; }
void shiftUpStep(int* x, int* y) { *x = 0, *y = -3 * cursorStepY(); }
void shiftDownStep(int* x, int* y) { *x = 0, *y = 3 * cursorStepY(); }
void shiftLeftStep(int* x, int* y) { *x = -3 * cursorStepX(), *y = 0; }
void shiftRightStep(int* x, int* y) { *x = 3 * cursorStepX(), *y = 0; }

// code, absolute, target or step
constexpr std::array<CursorKey, 12> cursor_keys = {{
    {KEY_HOME, true, homeTarget},
    {KEY_PGUP, true, pageUpTarget},
    {KEY_END, true, endTarget},
    {KEY_PGDN, true, pageDownTarget},
    {KEY_UP, false, upStep},
    {KEY_DOWN, false, downStep},
    {KEY_LEFT, false, leftStep},
    {KEY_RIGHT, false, rightStep},
    {key_shift_up, false, shiftUpStep},
    {key_shift_down, false, shiftDownStep},
    {key_shift_left, false, shiftLeftStep},
    {key_shift_right, false, shiftRightStep},
}};
static_assert(cursor_keys.size() == 12);

// The caret's box, held to the drawing area.
Box caretBox() {
    const Box& a = drawingArea();
    // Two columns wide and centred on y: height 9 at y = 100 covers rows 96 to 104.
    Box b{caret.x, caret.y - caret.height / 2, caret.x + 1, caret.y + caret.height - caret.height / 2 - 1};
    b.left = std::max(b.left, a.left);
    b.right = std::min(b.right, a.right);
    b.top = std::max(b.top, a.top);
    b.bottom = std::min(b.bottom, a.bottom);
    return b;
}

void putCaret() {
    const Box b = caretBox();
    // Clipping can leave nothing, for instance with x past the area's right edge; then no pixels
    // are saved and takeCaretOff has nothing to put back.
    caret.onScreen = b.left <= b.right && b.top <= b.bottom;
    if (!caret.onScreen) return;
    // Otherwise the mouse pointer's own pixels could be saved and later put back as part of the
    // picture.
    mouse_hide();
    gfx::getimage(b.left, b.top, b.right, b.bottom, cursor.saveArea);
    caret.savedLeft = b.left;
    caret.savedTop = b.top;
    solidLine(cursorColour(), caret.x, b.top, caret.x, b.bottom);
    // In the area's last column there is no room for the second line.
    if (caret.x + 1 <= b.right) solidLine(0, caret.x + 1, b.top, caret.x + 1, b.bottom);
    mouse_show();
}

void takeCaretOff() {
    if (!caret.onScreen) return;
    mouse_hide();
    gfx::putimage(caret.savedLeft, caret.savedTop, cursor.saveArea, gfx::COPY_PUT);
    mouse_show();
    caret.onScreen = false;
}

}  // namespace

bool allocateCursor() {
    const DrawingLayout& l = drawingLayout();
    const unsigned box = gfx::imagesize(0, 0, l.cursorWidth - 1, l.cursorHeight - 1);
    // Two pixels wide and as high as the drawing area, the most that a clipped caret can cover;
    // the save area takes the larger of this and the crosshair's box.
    const unsigned column = gfx::imagesize(0, l.area.top, 1, l.area.bottom);
    if (box == 0 || column == 0) return false;
    // Forgets an earlier save area, so releaseCursor must have run before a second allocation.
    cursor = CursorState{};
    caret = CaretState{};
    cursor.saveArea = heap::alloc(std::max(box, column));
    if (!cursor.saveArea) return false;
    cursor.x = l.width / 2;
    cursor.y = l.height / 2;
    return true;
}

void releaseCursor() {
    // Puts no pixels back, so a crosshair or caret still showing would stay on the screen.
    heap::free(cursor.saveArea);
    cursor = CursorState{};
    caret = CaretState{};
}

bool cursorUsesMouse() { return mouse_in_use() != 0; }

void cursorPosition(int* x, int* y) {
    if (cursorUsesMouse()) {
        *x = mouse_x();
        *y = mouse_y();
    } else {
        *x = cursor.x;
        *y = cursor.y;
    }
}

void setCursor(int x, int y) {
    y = clampY(y);
    x = std::min(x, drawingArea().right);
    // Keeps the crosshair's left edge on the screen: at x = cursorWidth / 2 its box starts at 0.
    // The mouse pointer may go to 0 itself.
    x = std::max(x, cursorUsesMouse() ? 0 : drawingLayout().cursorWidth / 2);
    if (cursorUsesMouse()) {
        mouse_move_to(x, y);
        return;
    }
    // If the crosshair was already hidden, this pair only changes the count and back, and the new
    // position shows at the last matching show.
    hideCursor();
    cursor.x = x;
    cursor.y = y;
    showCursor();
}

void moveCursorBy(int dx, int dy) {
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    setCursor(x + dx, y + dy);
}

// Gives 1 when the key was a cursor key and has been carried out, 0 when the caller still has to
// deal with it.
int moveCursorByKey(int code) {
    for (const CursorKey& k : cursor_keys) {
        if (k.code != code) continue;
        int x = 0, y = 0;
        k.target(&x, &y);
        if (k.absolute) setCursor(x, y);
        else moveCursorBy(x, y);
        return 1;
    }
    return 0;
}

int cursorStepX() { return scale_x(16); }
int cursorStepY() { return scale_y(16); }

// With a mouse the crosshair's count is left alone, so the mouse must not come into or go out of
// use between a hide and its show.
void hideCursor() {
    if (cursorUsesMouse()) {
        mouse_hide();
        return;
    }
    hideCrosshair();
}

void showCursor() {
    if (cursorUsesMouse()) {
        mouse_show();
        return;
    }
    showCrosshair();
}

void hideCrosshair() {
    if (cursorUsesMouse()) return;
    // Only the step from 0 to 1 restores the screen; further hides just count. Without a save area
    // the count still runs.
    if (cursor.hideCount++ == 0 && cursor.saveArea)
        gfx::putimage(cursor.savedLeft, cursor.savedTop, cursor.saveArea, gfx::COPY_PUT);
}

void showCrosshair() {
    if (cursorUsesMouse()) return;
    // A show without an earlier hide is an error here, whereas showCaret ignores it.
    if (cursor.hideCount <= 0) InternalError("cursor", 141);
    if (--cursor.hideCount == 0 && cursor.saveArea) putCrosshair();
}

int cursorHideCount() { return cursor.hideCount; }

void startCaret(int x, int y, int height) {
    if (caret.active) InternalError("cursor", 287);
    caret.active = true;
    caret.phase = 0;
    // The count of 1 makes the showCaret below draw at once; y is the middle of the caret's
    // height.
    caret.hideCount = 1;
    caret.x = x;
    caret.y = y;
    caret.height = height;
    showCaret();
}

void moveCaret(int x, int y) {
    // If the blink has the caret off, the count goes from 1 to 2 and back, so it moves without
    // appearing.
    hideCaret();
    caret.x = x;
    caret.y = y;
    showCaret();
}

void stopCaret() {
    if (!caret.active) return;
    // Must come before active is cleared, since hideCaret does nothing for an inactive caret and
    // its pixels would stay.
    hideCaret();
    caret.active = false;
}

bool caretActive() { return caret.active; }

void showCaret() {
    if (!caret.active || caret.hideCount <= 0) return;
    if (--caret.hideCount == 0) putCaret();
}

void hideCaret() {
    if (!caret.active) return;
    if (caret.hideCount++ == 0) takeCaretOff();
}

void flipCaret() {
    if (!caret.active) return;
    // The blink counts as one more hide, so it cannot bring up a caret that other code has hidden:
    // at count 1 a flip goes to 2, and the next one back to 1.
    caret.phase ^= 1;
    if (caret.phase) hideCaret();
    else showCaret();
}
