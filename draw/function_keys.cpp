// The F-key commands, also listed by the Commands window. F1 to F7 act on the selected
// object; the right mouse button is F3.
#include <array>

#include "draw/screen/colour_box.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/drawing_dialogs.h"
#include "draw/model/effects_3d.h"
#include "draw/frame_moves.h"
#include "draw/screen/markers.h"
#include "draw/object_edits.h"
#include "draw/screen/selection.h"
#include "setup/set_up.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace {

// Each returns the input code to handle next, or 0.
int toFront(DrawObject* o) {
    bringToFront(o);
    return 0;
}

int toBack(DrawObject* o) {
    sendToBack(o);
    return 0;
}

// The move with the rubber band ends in moveObject; the code that ended it, when that
// was no confirmation, is run next.
int moveToNewPlace(DrawObject* o) {
    int left = 0, top = 0, code = 0;
    if (!moveWithFrame(o, &left, &top, &code)) return code;
    moveObject(o, left, top);
    return 0;
}

int cloneRight(DrawObject* o) {
    cloneObject(o, o->right() - o->left() + 1, 0);
    return 0;
}

int cloneDown(DrawObject* o) {
    cloneObject(o, 0, o->bottom() - o->top() + 1);
    return 0;
}

int deleteSelected(DrawObject* o) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int answer = ask_question(3, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    if (answer == answer_yes) deleteObject(o);
    return 0;
}

int threeDEffects(DrawObject* o) {
    threeDEffectCommand(o, choose_3d_effect);
    return 0;
}

int textAndLineSettings(DrawObject*) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    text_line_settings(&drawSettings.textSize, &drawSettings.textWidth, &drawSettings.lineWidth, &drawSettings.font,
                       &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    return 0;
}

int colourMapOptions(DrawObject*) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int confirmed = colorMapDialog(editor.map, &x1, &y1, &x2, &y2, &saved);
    if (confirmed) sortColourBox();
    const int boxesDrawn = repairRegion(x1, y1, x2, y2, saved);
    if (confirmed && !boxesDrawn) drawGridBox(colourBox());
    return 0;
}

int preview(DrawObject*) {
    makeTessarix(0);
    return 0;
}

struct FunctionKey {
    int code;
    bool needsSelection;
    int (*action)(DrawObject* selected);
};
// key, needs a selected object, action (the labels are the Commands window's lines)
constexpr std::array<FunctionKey, command_count> keys = {{
    {KEY_F1, true, toFront},
    {KEY_F2, true, toBack},
    {KEY_F3, true, moveToNewPlace},
    {KEY_F4, true, cloneRight},
    {KEY_F5, true, cloneDown},
    {KEY_F6, true, deleteSelected},
    {KEY_F7, true, threeDEffects},
    {KEY_F8, false, textAndLineSettings},
    {KEY_F9, false, colourMapOptions},
    {KEY_F10, false, preview},
}};
static_assert(keys.size() == 10);

}  // namespace

int functionKeyCommand(int code) {
    if (code == EV_RIGHT_CLICK) code = KEY_F3;
    for (const FunctionKey& k : keys) {
        if (k.code != code) continue;
        if (markerCount() > 0) clearMarkers();
        DrawObject* selected = selectedObject();
        if (k.needsSelection && !selected) {
            showMessageAndRepair(17);
            return 0;
        }
        return k.action(selected);
    }
    return 0;
}

int commandsWindowCommand() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int code = command_list(&x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    // A demonstration's keys are its own script: none of them runs a command from here.
    return editor.demoNumber > 0 ? 0 : code;
}
