// "Choose the desired 3D effect": the effect, its number of levels, the direction the
// levels shrink in, and whether they rise out of the screen or sink into it.
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/internal_error.h"
#include "draw/dialog_support.h"
#include "draw/drawing_dialogs.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// Passed to refuseOkay when Okay is pressed with a level count out of range.
constexpr int levels_message = 18;
// Both bounds are allowed values: 2 and 40 pass, 1 and 41 are refused.
constexpr int fewest_levels = 2, mostLevels = 40;

// The position in this list is the value stored in EffectChoice::effect. Star must stay last,
// because a shorter offer is made by cutting the list at its end.
constexpr std::array<const char*, effects_for_polygon> effectNames = {"None", "Dome", "Pyramid", "Spire", "Donut", "Star"};
static_assert(effectNames.size() == 6);

// How many effects the list offers this time (the ellipse has no Star).
int offered = effects_for_polygon;
// Reads offered at each call, so the one static window can list five effects for one object and
// six for the next.
const char* effectText(int i) { return i >= 0 && i < offered ? effectNames[static_cast<std::size_t>(i)] : nullptr; }
int effectItems() { return offered; }

// The constructor hands build the addresses of this object's own members, so the window belongs to
// this one instance and must not be copied or moved.
struct EffectWindow : OkayCancelDialog {
    ListBox effects = make_list(6, 9, 0, effectText, effectItems);
    Label gapAboveLevels = make_label();
    Label numberOf = make_label("Number of");
    // Two digits and the terminating zero, enough for the highest count, 40.
    char levelsText[3] = {};
    TextEntry levels = make_entry("Levels:", 2, 2, levelsText);
    // Array order gives the stored direction: 0, 1 or 2 is the index of the pressed button.
    std::array<Button, 3> directions = {make_toggle_button("Horizontal only "), make_toggle_button("Vertical only"),
                                        make_toggle_button("Both")};
    Label gapAboveSense = make_label();
    std::array<Button, 2> senses = {make_toggle_button("Out of screen"), make_toggle_button("Into screen")};

    EffectWindow() {
        build({.title = "Choose the desired 3D effect",
               .columns = {{&effects, &gapAboveLevels, &numberOf, &levels},
                           {&directions[0], &directions[1], &directions[2], &gapAboveSense, &senses[0],
                            &senses[1]},
                           {&okay, &cancel}},
               .list = &effects,
               .entry = &levels,
               .focusRing = {&directions[0], &directions[1], &directions[2], &senses[0], &senses[1],
                             &okay, &cancel},
               .radioGroups = {{&directions[0], &directions[1], &directions[2]},
                               {&senses[0], &senses[1]}}});
    }
};

// Built at the first call and reused afterwards, so it still holds the previous object's settings
// until choose_3d_effect sets them again.
EffectWindow& dialog() {
    static EffectWindow d;
    return d;
}

}  // namespace

int choose_3d_effect(EffectChoice* choice, int count, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    // A count of at least 1 also keeps the clamp below valid, whose upper bound is count - 1.
    if (count > effects_for_polygon || count < 1) InternalError("drawwdw", 545);
    EffectWindow& d = dialog();
    Window& w = d.window;
    offered = count;
    // A remembered effect the list does not offer (Star, for an ellipse) is not chosen
    // unseen: the last one offered is.
    w.initialSelection = std::clamp(choice->effect, 0, count - 1);
    setRadioGroup(d.directions, choice->direction);
    setRadioGroup(d.senses, choice->intoScreen);
    open_dialog(&w, savedFlag);
    // Starts from the clamped value, not from choice->effect: a remembered 5 (Star) with a count
    // of 5 becomes 4 (Donut).
    int selection = w.initialSelection;
    int result = 0, levels = 0;
    for (;;) {
        char text[12];
        // Each turn refills the entry from choice->levels, which is still unchanged here, so a
        // refused 50 gives way to the remembered count.
        std::snprintf(text, sizeof text, "%d", choice->levels);
        set_entry_text(&w, &d.levels, text);
        flush_input();
        result = window_run_blinking(&w, &selection, nullptr);
        levels = entryNumber(d.levelsText);
        // Code 27 (cancel) and None leave whatever the entry holds, since the level count is then
        // not used.
        if (result == 27 || selection == 0 || (levels >= fewest_levels && levels <= mostLevels)) break;
        refuseOkay(&w, &d.okay, levels_message);
    }
    window_report_rect(&w, x1, y1, x2, y2);
    window_close(&w, savedFlag);
    if (result == 27) return 0;
    choice->effect = selection;
    // With None the entry was not checked, so it must not reach choice->levels; the earlier
    // levels, direction and sense are kept.
    if (selection != 0) {
        choice->levels = levels;
        choice->direction = radioGroupValue(d.directions);
        choice->intoScreen = radioGroupValue(d.senses);
    }
    return 1;
}
