// The blink of the current tool's cell while a shape is being made, text is typed or an
// object is selected, and the editor's idle routine that drives it and the caret.
#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "ui/input.h"

namespace {

constexpr uint32_t blink_ticks = 12;

struct Blink {
    bool on = false;
    int phase = 0;  // 1: the cell's interior is blank
    uint32_t last = 0;
};
Blink blink;

void drawToolCell(bool blank) {
    if (!toolBox().cellColours) return;
    drawCell(toolBox(), editor.currentTool, blank);
}

}  // namespace

void setBlink(bool on) {
    if (blink.on == on) return;
    blink.on = on;
    drawToolCell(on);
    blink.last = read_ticks();
    blink.phase = on ? 1 : 0;
}

bool blinkOn() { return blink.on; }

void editorIdle() {
    if (!blink.on || ticks_since(blink.last) <= blink_ticks) return;
    blink.phase ^= 1;
    drawToolCell(blink.phase != 0);
    blink.last = read_ticks();
    if (caretActive()) flipCaret();
}
