// get_event: the keyboard, the mouse buttons and the tick count merged into one stream
// of event codes. Keys always come first, so a held button never delays a keystroke.
#include "platform/bios/bios.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse_driver.h"
#include "ui/input.h"

namespace {

constexpr uint32_t double_click_ticks = 9;  // a second press sooner than this is a double click
constexpr uint32_t held_repeat_ticks = 2;   // a held button repeats when more than this passed
constexpr int left_button_down = 0x01;

uint32_t lastPress = 0;
uint32_t lastHeld = 0;
int (*demoSource)(void (*)()) = nullptr;

// One look at the mouse; 0 when it has nothing to report.
int mouse_event(uint32_t now) {
    int count = 0;
    int status = mouse_presses(0, &count, nullptr, nullptr);
    if (count > 0) {
        int event = tick_difference(now, lastPress) < double_click_ticks ? EV_DOUBLE_CLICK : EV_CLICK;
        lastPress = lastHeld = now;
        return event;
    }
    if (mouse_buttons() > 1) {
        mouse_presses(1, &count, nullptr, nullptr);
        if (count > 0) return EV_RIGHT_CLICK;
    }
    if (tick_difference(now, lastHeld) > held_repeat_ticks) {
        lastHeld = now;
        if (status & left_button_down) return EV_HELD;
    }
    return 0;
}

}  // namespace

int get_event(void (*idle)()) {
    for (;;) {
        if (demoSource) return demoSource(idle);
        uint32_t now = read_ticks();
        if (key_waiting()) return read_key();
        if (mouse_in_use()) {
            if (int event = mouse_event(now)) return event;
        }
        if (idle) idle();
        host::wait_for_user();
    }
}

void flush_input() {
    bios::flush_keys();
    if (mouse_present()) {
        int count = 0, x = 0, y = 0;
        mouse_driver::button_presses(0, count, x, y);
    }
}

int key_waiting() { return bios::key_available() ? 1 : 0; }

int read_key() {
    bios::Key key = bios::read_key();
    return key.ascii != 0 ? key.ascii : 256 + key.scan;
}

uint32_t read_ticks() { return bios::ticks(); }

uint32_t tick_difference(uint32_t now, uint32_t then) {
    return now >= then ? now - then : now + bios::ticks_per_day - then;
}

uint32_t ticks_since(uint32_t then) { return tick_difference(read_ticks(), then); }

void set_demo_event_source(int (*source)(void (*idle)())) { demoSource = source; }
