// "Tessarix Options": the interocular distance, multicolour or monochrome display and the
// fusion dots, on the caller's variables.
#include <algorithm>

#include "setup/set_up.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// The three distances as the list shows them: a blank and the digit.
constexpr const char* distanceRows[] = {" 1", " 2", " 3"};
constexpr int distance_count = static_cast<int>(std::size(distanceRows));
static_assert(distance_count == 3);

// An index outside the three rows gives null instead of reading past the table.
const char* distanceText(int i) { return i >= 0 && i < distance_count ? distanceRows[i] : nullptr; }
int distanceItems() { return distance_count; }

// Multicolor and Monochrome form one radio group; the fusion dots button stands outside it and
// switches by itself. The list is handed over separately and is not part of the focus ring.
struct StereogramOptionsWindow : OkayCancelDialog {
    Label interocular = make_label("Interocular");
    Label distance = make_label("Distance");
    ListBox distances = make_list(distance_count, 3, 0, distanceText, distanceItems);
    Label gapAboveDisplay = make_label();
    Button multicolor = make_toggle_button("Multicolor");
    Button monochrome = make_toggle_button("Monochrome");
    Label gapAboveDots = make_label();
    Button fusionDots = make_toggle_button("Show fusion dots");
    Label spacer1 = make_label();
    Label spacer2 = make_label();

    StereogramOptionsWindow() {
        build({.title = "Tessarix Options",
               .columns = {{&interocular, &distance, &distances, &gapAboveDisplay, &multicolor,
                            &monochrome, &gapAboveDots, &fusionDots},
                           {&spacer1, &spacer2, &okay, &cancel}},
               .list = &distances,
               .focusRing = {&multicolor, &monochrome, &fusionDots, &okay, &cancel},
               .radioGroups = {{&multicolor, &monochrome}}});
    }
};

StereogramOptionsWindow& dialog() {
    // Every caller shares this one object, so the states left by one opening are still there at
    // the next and must all be set again before the dialog runs.
    static StereogramOptionsWindow d;
    return d;
}

}  // namespace

int stereogramOptions(int* x1, int* y1, int* x2, int* y2, int* savedFlag, uint16_t& interocular,
                      uint16_t& monochrome, uint16_t& fusionDots) {
    StereogramOptionsWindow& d = dialog();
    Window& w = d.window;
    // The stored value is the row index, one less than the digit shown: 1 selects the row " 2". A
    // larger value than the list has rows for, say 7, selects the last row, index 2.
    w.initialSelection = std::min<int>(interocular, distance_count - 1);
    d.monochrome.state = monochrome ? 1 : 0;
    // Derived from the other button, so that exactly one of the pair is on at the start.
    d.multicolor.state = !d.monochrome.state;
    d.fusionDots.state = fusionDots ? 1 : 0;
    int selection = 0;
    const int result = run_dialog(&w, &selection, savedFlag, x1, y1, x2, y2);
    // The caller's variables are written only below this point, which is what keeps them unchanged
    // on cancel.
    if (result == 27) return 0;
    interocular = static_cast<uint16_t>(selection);
    monochrome = static_cast<uint16_t>(d.monochrome.state);
    fusionDots = static_cast<uint16_t>(d.fusionDots.state);
    return 1;
}
