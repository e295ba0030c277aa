// "Printer Options": the printer port among those this computer has, and the serial
// handshaking, on `config`.
#include <iterator>

#include "core/config.h"
#include "output/channel.h"
#include "setup/set_up.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// Lets the user pick one of this computer's ports and one of four handshaking settings, and writes
// both to `config` unless the dialog ends with 27. The one window object is kept between openings,
// so the list position and the button states are loaded from `config` before each run and read
// back after it. The list works in positions while `config.port` holds a port number;
// portListPosition and portListEntry translate between the two.
constexpr int no_ports_message = 21;

const char* portText(int i) {
    int number = 0;
    return portListEntry(i, &number);
}

struct PrinterOptionsWindow : OkayCancelDialog {
    ListBox ports = make_list(7, 4, 0, portText, portCount);
    Label gapAboveHandshake = make_label();
    Label serial = make_label("Serial");
    Label handshaking = make_label("Handshaking:");
    Label comOnly = make_label("(COM only)");
    Label gapAboveModes = make_label();
    Button both = make_toggle_button("Both");
    Button dtr = make_toggle_button("DTR");
    Button xonXoff = make_toggle_button("XON/XOFF");
    Button none = make_toggle_button("None");
    Label spacer = make_label();

    PrinterOptionsWindow() {
        build({.title = "Printer Options",
               .lineBelowTitle = false,
               .columns = {{&ports, &gapAboveHandshake, &serial, &handshaking, &comOnly, &gapAboveModes,
                            &both, &dtr, &xonXoff, &none},
                           {&spacer, &okay, &cancel}},
               .list = &ports,
               .focusRing = {&both, &dtr, &xonXoff, &none, &okay, &cancel},
               .radioGroups = {{&both, &dtr, &xonXoff, &none}}});
    }

    // The buttons by the value `config.handshake` stores: None, DTR, XON/XOFF, Both.
    Button* byValue(int value) {
        // The index is the stored value, not the order on screen: 0 is None and 3 is Both, though
        // Both is shown first.
        Button* buttons[] = {&none, &dtr, &xonXoff, &both};
        static_assert(std::size(buttons) == 4);
        return value >= 0 && value < 4 ? buttons[value] : nullptr;
    }
};

PrinterOptionsWindow& dialog() {
    static PrinterOptionsWindow d;
    return d;
}

}  // namespace

int printerOptions() {
    if (portCount() == 0) {
        show_message(no_ports_message);
        return 0;
    }
    PrinterOptionsWindow& d = dialog();
    Window& w = d.window;
    w.initialSelection = portListPosition(config.port);
    // Clears the other three as well, since the window still holds the states of its last opening,
    // even a cancelled one.
    for (int value = 0; value < 4; ++value) d.byValue(value)->state = value == config.handshake ? 1 : 0;
    int selection = 0;
    const int result = run_dialog(&w, &selection, nullptr);
    if (result == 27) return 1;
    int number = 0;
    // A selection that matches no entry leaves the port as it was.
    if (portListEntry(selection, &number)) config.port = static_cast<uint16_t>(number);
    // The first button on, in the order of the stored values.
    uint16_t handshake = 3;
    // Counting down lets the lowest value win: with 1 and 3 both on, the result is 1. With none
    // on, the initial 3 stands.
    for (int value = 3; value >= 0; --value)
        if (d.byValue(value)->state) handshake = static_cast<uint16_t>(value);
    config.handshake = handshake;
    return 1;
}
