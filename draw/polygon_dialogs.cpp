// "Polygon Definition" (the number of sides of a regular polygon) and "Polygon
// Orientation" (the angle of its first corner), which the first opens over itself.
#include <cstdio>
#include <cstring>

#include "draw/dialog_support.h"
#include "draw/drawing_dialogs.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

constexpr int sides_message = 27, angleMessage = 28;
// Both ends are allowed: 3 and 40 pass, 2 and 41 are refused.
constexpr int fewest_sides = 3, mostSides = 40;
// The angle runs from 0 to 359; 360 itself is refused.
constexpr int full_turn = 360;

// The layout handed to build holds the addresses of this object's own members, so it has to stay
// where it was constructed. The text buffer takes three digits and the terminator.
struct OrientationWindow : OkayCancelDialog {
    char angleText[4] = {};
    TextEntry angle = make_entry("Angle:", 3, 3, angleText);
    Label spacing = make_label("   ");

    OrientationWindow() {
        build({.title = "Polygon Orientation",
               .columns = {{&angle}, {&spacing}, {&okay, &cancel}},
               .entry = &angle,
               .focusRing = {&okay, &cancel}});
    }
};

struct DefinitionWindow : OkayCancelDialog {
    // The longest status, with a three-digit angle, takes 32 characters and the terminator.
    char status[40] = "Current Orientation: xxx degrees";
    Label gapAboveSides = make_label();
    char sidesText[3] = {};
    TextEntry sides = make_entry("Number of Sides:", 2, 2, sidesText);
    Label spacing = make_label(" ");
    Button orientation = make_push_button("Orientation");

    DefinitionWindow() {
        build({.title = "Polygon Definition",
               .columns = {{&gapAboveSides, &sides}, {&spacing}, {&okay, &cancel, &orientation}},
               .entry = &sides,
               .focusRing = {&okay, &cancel, &orientation},
               .status = status});
    }

    // The status line names the angle (the toolkit may have cut it to fit before).
    void showAngle(int angle) { std::snprintf(status, sizeof status, "Current Orientation: %d degrees", angle); }
};

// Built at the first call and kept, so the entry still holds its old text at the next opening; the
// caller refills it.
OrientationWindow& orientationDialog() {
    static OrientationWindow d;
    return d;
}

DefinitionWindow& definitionDialog() {
    static DefinitionWindow d;
    return d;
}

void setNumber(Window* w, TextEntry* entry, int value) {
    // Room for the longest 32-bit int: a sign, ten digits and the terminator.
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    set_entry_text(w, entry, text);
}

}  // namespace

// Gives 1 with *angle set, or 0 with *angle untouched when the window ends with 27, the Escape
// code.
int polygon_orientation(int* angle, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    OrientationWindow& d = orientationDialog();
    Window& w = d.window;
    open_dialog(&w, savedFlag);
    int result = 0, value = 0;
    for (;;) {
        // Runs again after a refusal, so a rejected entry is replaced by the caller's angle.
        setNumber(&w, &d.angle, *angle);
        flush_input();
        result = window_run_blinking(&w, nullptr, nullptr);
        value = entryNumber(d.angleText);
        // Escape is tested first, so the window can be left whatever the entry holds.
        if (result == 27 || (value >= 0 && value < full_turn)) break;
        refuseOkay(&w, &d.okay, angleMessage);
    }
    window_report_rect(&w, x1, y1, x2, y2);
    window_close(&w, savedFlag);
    if (result == 27) return 0;
    *angle = value;
    return 1;
}

int polygon_definition(int* sides, int* angle, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    DefinitionWindow& d = definitionDialog();
    Window& w = d.window;
    // Set before the window opens, so that it first appears with the current angle.
    d.showAngle(*angle);
    open_dialog(&w, savedFlag);
    // What the user typed survives a visit to the orientation window.
    char kept[sizeof d.sidesText];
    std::snprintf(kept, sizeof kept, "%d", *sides);
    int result = 0, value = 0;
    for (;;) {
        set_entry_text(&w, &d.sides, kept);
        flush_input();
        result = window_run_blinking(&w, nullptr, nullptr);
        // Taken after every run, since set_entry_text at the top of the loop writes the entry
        // afresh from this copy.
        std::memcpy(kept, d.sidesText, sizeof kept);
        // Result 0 is the Orientation button. This branch skips the range check, so an unfinished
        // number of sides is not refused, and an angle accepted here stays changed even if this
        // window is then left with Escape.
        if (result == 0) {
            d.orientation.state = 0;
            draw_control(&w, &d.orientation);
            int saved = 0;
            polygon_orientation(angle, nullptr, nullptr, nullptr, nullptr, &saved);
            // With the flag still 0 the screen under the orientation window was not kept, so this
            // window is drawn again whole.
            if (!saved) redrawWindow(&w);
            d.showAngle(*angle);
            window_draw_status(&w);
            continue;
        }
        value = entryNumber(kept);
        if (result == 27 || (value >= fewest_sides && value <= mostSides)) break;
        refuseOkay(&w, &d.okay, sides_message);
        // A refused number gives way to the caller's value, unlike text kept across a visit to the
        // orientation window.
        std::snprintf(kept, sizeof kept, "%d", *sides);
    }
    window_report_rect(&w, x1, y1, x2, y2);
    window_close(&w, savedFlag);
    if (result == 27) return 0;
    *sides = value;
    return 1;
}

// Builds the dialog if need be; before polygon_definition has run, the text still has its xxx
// placeholder.
const char* polygonDefinitionStatus() { return definitionDialog().status; }
