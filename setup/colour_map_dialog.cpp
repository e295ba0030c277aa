// "Color Map Options": the level of every colour, the quantum size and relative or
// absolute levels, on the caller's colour map. The shown numbers follow a new quantum
// size at once; "Defaults" and "Sort" act inside the open window.
#include <iterator>

#include "setup/set_up.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

constexpr int quantum_sizes = 4;  // 1, 2, 4 and 8 pixels: shifts 0 to 3

struct ColourMapWindow : OkayCancelDialog {
    Label highest = make_label("Highest ");
    LevelColumn levels = make_level_column();
    Label lowest = make_label("Lowest");
    Label quantumHeading = make_label(" Quantum Size:");
    Button quantum[quantum_sizes] = {make_toggle_button("1"), make_toggle_button("2"), make_toggle_button("4"),
                                    make_toggle_button("8")};
    Label gapAboveRelative = make_label();
    Button relative = make_toggle_button("Relative Levels");
    Button absolute = make_toggle_button("Absolute Levels");
    Label gapAboveKeys = make_label();
    // The arrow characters of the dialog font: up, down, left, right.
    Label selectKeys = make_label("\x18\x19: Select Color");
    Label changeKeys = make_label("\x1b\x1a: Change Color");
    Label tabKey = make_label("Tab: Select Button");
    Button defaults = make_push_button("Defaults");
    Button sort = make_push_button("Sort");
    // The Quantum Size states the shown numbers were drawn for.
    int quantumSeen[quantum_sizes] = {};

    ColourMapWindow() {
        build({.title = "Color Map Options",
               .columns = {{&highest, &levels, &lowest},
                           {&quantumHeading, &quantum[0], &quantum[1], &quantum[2], &quantum[3],
                            &gapAboveRelative, &relative, &absolute, &gapAboveKeys, &selectKeys,
                            &changeKeys, &tabKey},
                           {&okay, &cancel, &defaults, &sort}},
               .levels = &levels,
               .focusRing = {&quantum[0], &quantum[1], &quantum[2], &quantum[3], &relative, &absolute,
                             &okay, &cancel, &defaults, &sort},
               .radioGroups = {{&quantum[0], &quantum[1], &quantum[2], &quantum[3]},
                               {&relative, &absolute}}});
    }

    // The quantum shift the buttons stand for; `fallback` when none is on.
    int chosenShift(int fallback) const {
        for (int i = 0; i < quantum_sizes; ++i)
            if (quantum[i].state) return i;
        return fallback;
    }

    // The six toggle buttons from the map in the level column.
    void buttonsFromMap() {
        for (int i = 0; i < quantum_sizes; ++i) {
            quantum[i].state = i == levels.map.quantumShift ? 1 : 0;
            quantumSeen[i] = quantum[i].state;
        }
        relative.state = levels.map.relative ? 1 : 0;
        absolute.state = !relative.state;
    }
};

ColourMapWindow& dialog() {
    static ColourMapWindow d;
    return d;
}

// While the window waits: a new Quantum Size redraws the numbers before "Okay".
void colourMapIdle() {
    ColourMapWindow& d = dialog();
    bool changed = false;
    for (int i = 0; i < quantum_sizes; ++i)
        if (d.quantum[i].state != d.quantumSeen[i]) {
            d.quantumSeen[i] = d.quantum[i].state;
            changed = true;
        }
    if (changed) {
        d.levels.map.quantumShift = static_cast<uint16_t>(d.chosenShift(d.levels.map.quantumShift));
        draw_control(&d.window, &d.levels);
    }
    window_blink_cursor();
}

void sortLevels(ColourMapWindow& d) {
    level_column_sort(&d.levels);
    draw_control(&d.window, &d.levels);
}

void restoreDefaults(ColourMapWindow& d) {
    Window& w = d.window;
    level_column_erase_marks(&w, &d.levels);
    level_column_reset(&d.levels);
    setDefaultColorMap(d.levels.map, num_colors());
    d.buttonsFromMap();
    for (Button* b : {&d.quantum[0], &d.quantum[1], &d.quantum[2], &d.quantum[3], &d.relative, &d.absolute})
        draw_control(&w, b);
    sortLevels(d);
}

// A push button that acted inside the window goes back to off.
void release(Window& w, Button& b) {
    b.state = 0;
    draw_control(&w, &b);
}

}  // namespace

int colorMapWindowFits() {
    Window& w = dialog().window;
    window_layout(&w);
    return window_fits_memory(&w);
}

int colorMapDialog(ColorMap& map, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    ColourMapWindow& d = dialog();
    Window& w = d.window;
    // Before the layout: opening sorts the display order by these levels.
    d.levels.map = map;
    d.buttonsFromMap();
    open_dialog(&w, savedFlag);
    flush_input();
    int result = 0;
    for (;;) {
        result = window_run(&w, nullptr, colourMapIdle, nullptr);
        if (result == 27 || result == 13) break;
        if (d.defaults.state) {
            restoreDefaults(d);
            release(w, d.defaults);
        } else if (d.sort.state) {
            sortLevels(d);
            release(w, d.sort);
        }
    }
    window_report_rect(&w, x1, y1, x2, y2);
    window_close(&w, savedFlag);
    if (result == 27) return 0;
    d.levels.map.quantumShift = static_cast<uint16_t>(d.chosenShift(d.levels.map.quantumShift));
    d.levels.map.relative = static_cast<uint16_t>(d.relative.state);
    map = d.levels.map;
    return 1;
}
