// "Program Options": the video mode among those of this adapter, the mouse and the sound,
// on `config`. A new mode or mouse setting takes effect at once through a mode switch.
#include "core/config.h"
#include "setup/set_up.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

struct ProgramOptionsWindow : OkayCancelDialog {
    Label heading = make_label("     Video Mode");
    ListBox modes = make_list(6, 19, 0, available_mode_name, available_mode_count);
    Label gapAboveSwitches = make_label();
    Button useMouse = make_toggle_button("Use Mouse if Present");
    Button sound = make_toggle_button("Enable Sound");

    ProgramOptionsWindow() {
        build({.title = "Program Options",
               .columns = {{&heading, &modes, &gapAboveSwitches, &useMouse, &sound}, {&okay, &cancel}},
               .list = &modes,
               .focusRing = {&useMouse, &sound, &okay, &cancel}});
    }
};

ProgramOptionsWindow& dialog() {
    static ProgramOptionsWindow d;
    return d;
}

}  // namespace

int programOptions() {
    ProgramOptionsWindow& d = dialog();
    Window& w = d.window;
    d.useMouse.state = config.useMouse ? 1 : 0;
    d.sound.state = config.sound ? 1 : 0;
    const int current = available_mode_position_of_current();
    w.initialSelection = current;
    int selection = current;
    const int result = run_dialog(&w, &selection, nullptr);
    if (result == 27) return 1;
    const uint16_t mouseBefore = config.useMouse;
    config.useMouse = static_cast<uint16_t>(d.useMouse.state);
    config.sound = static_cast<uint16_t>(d.sound.state);
    // The switch also turns the mouse on or off and adapts the colour map to a new
    // number of colours.
    if (selection != current || config.useMouse != mouseBefore) choose_available_mode(selection, &config.colorMap);
    return 1;
}
