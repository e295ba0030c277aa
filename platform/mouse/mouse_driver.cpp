/*
 * Keeps the state of an interrupt 33h mouse driver and serves two sides of it. The host reports
 * movement and button changes through host_move_to_pixel() and host_button(); the program's calls
 * set ranges, shape and visibility and read back position and button counts. Both meet in the
 * single `state`, whose position is in virtual coordinates and is clamped to the current range
 * whenever either side changes it. install() must come first, since without a driver present host
 * input is ignored and positions read as 0.
 */
#include "platform/mouse/mouse_driver.h"

#include <algorithm>
#include <iterator>

#include "platform/dos/dos.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"

namespace mouse_driver {
namespace {

// The driver's standard arrow, hot spot at its tip: screen mask rows, then pointer mask rows.
constexpr std::array<uint16_t, 32> arrow_masks = {
    0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF,
    0x007F, 0x003F, 0x03FF, 0x11FF, 0x31FF, 0x78FF, 0xF8FF, 0xFCFF,
    0x0000, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00,
    0x7F00, 0x7800, 0x6800, 0x4400, 0x0400, 0x0200, 0x0200, 0x0000,
};
static_assert(arrow_masks.size() == 32);

constexpr uint8_t iret_opcode = 0xCF, jump_opcode = 0xEB;
constexpr int interrupt = 0x33;

// Presses (or releases) of one button since the last query, and where the last one was.
struct Transitions {
    int count = 0, x = 0, y = 0;
};

struct ButtonCounts {
    Transitions press, release;
};

struct State {
    bool present = false;
    int buttons = 0;
    int x = 0, y = 0;  // virtual coordinates
    int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    int hide_count = -1;  // the pointer shows at 0
    int down = 0;         // bit 0 left, bit 1 right
    std::array<ButtonCounts, 2> counts{};
    bool custom = false;
    int hot_x = 0, hot_y = 0;
    std::array<uint16_t, 32> masks = arrow_masks;
};

State state;

// The driver's virtual screen: text mode and 320-wide modes count 640 across.
int x_scale() { return vga::geometry().width == 320 ? 2 : 1; }
int virtual_width() { return vga::in_graphics() ? vga::geometry().width * x_scale() : 640; }
// Text mode is thus 640 by 200, whatever the size of the picture the window shows.
int virtual_height() { return vga::in_graphics() ? vga::geometry().height : 200; }

// std::clamp needs min <= max, which reset() and the range setters guarantee.
void clamp_position() {
    state.x = std::clamp(state.x, state.min_x, state.max_x);
    state.y = std::clamp(state.y, state.min_y, state.max_y);
}

void driver_entry(dos::Call&) {}
void no_driver(dos::Call&) {}

// Also the bounds check for state.counts: `buttons` is at most 2, the size of that array. With a
// one-button mouse, button 1 is refused.
bool valid_button(int button) { return button >= 0 && button < state.buttons; }

}  // namespace

void install() {
    state = State{};
    switch (settings::get().mouse) {
    case settings::MouseKind::none: state.buttons = 0; break;
    case settings::MouseKind::one_button: state.buttons = 1; break;
    case settings::MouseKind::two_buttons: state.buttons = 2; break;
    }
    state.present = state.buttons > 0;
    dos::set_vector(interrupt, state.present ? driver_entry : no_driver);
    // reset() does nothing unless `present` is already set, so it comes last; it takes the ranges
    // from the video mode in force now.
    if (state.present) reset();
}

bool installed() { return state.present; }
uint8_t vector_first_byte() { return state.present ? jump_opcode : iret_opcode; }

// Returns the number of buttons, 0 without a driver. state.down is left alone, so a button held
// across a reset still reads as down and its release is counted afterwards.
int reset() {
    if (!state.present) return 0;
    state.hide_count = -1;
    state.min_x = 0;
    state.max_x = virtual_width() - 1;
    state.min_y = 0;
    state.max_y = virtual_height() - 1;
    state.x = virtual_width() / 2;
    state.y = virtual_height() / 2;
    state.counts = {};
    state.custom = false;
    state.hot_x = state.hot_y = 0;
    state.masks = arrow_masks;
    return state.buttons;
}

// Shows and hides nest: after a reset (-1) and one hide (-2), two shows are needed. Shows beyond 0
// are not saved up, so a single hide then always hides.
void show_pointer() {
    if (state.hide_count < 0) ++state.hide_count;
}

void hide_pointer() { --state.hide_count; }

void get_position(int& x, int& y, int& buttons) {
    x = state.present ? state.x : 0;
    y = state.present ? state.y : 0;
    buttons = state.present ? state.down : 0;
}

void set_position(int x, int y) {
    state.x = x;
    state.y = y;
    clamp_position();
}

namespace {
// Functions 5 and 6: the count since the last query, which starts again from 0.
int take_transitions(int button, Transitions ButtonCounts::*which, int& count, int& x, int& y) {
    count = x = y = 0;
    if (!valid_button(button)) return state.down;
    Transitions& t = state.counts[static_cast<std::size_t>(button)].*which;
    count = t.count;
    x = t.x;
    y = t.y;
    // Only the count is cleared. A second query without a new transition gives count 0 with the
    // same last position.
    t.count = 0;
    return state.down;
}
}  // namespace

int button_presses(int button, int& count, int& x, int& y) {
    return take_transitions(button, &ButtonCounts::press, count, x, y);
}

int button_releases(int button, int& count, int& x, int& y) {
    return take_transitions(button, &ButtonCounts::release, count, x, y);
}

void set_x_range(int min, int max) {
    // Bounds given in reverse are swapped: (500, 100) becomes 100 to 500. A pointer outside the
    // new range moves to its nearest edge at once.
    state.min_x = std::min(min, max);
    state.max_x = std::max(min, max);
    clamp_position();
}

void set_y_range(int min, int max) {
    state.min_y = std::min(min, max);
    state.max_y = std::max(min, max);
    clamp_position();
}

void set_graphics_pointer(int hot_x, int hot_y, const std::array<uint16_t, 32>& masks) {
    state.custom = true;
    state.hot_x = hot_x;
    state.hot_y = hot_y;
    state.masks = masks;
}

void host_move_to_pixel(int px, int py) {
    if (!state.present) return;
    // In a 320-wide mode pixel 100 becomes x 200; pointer_pixel() halves it again. Lines are not
    // scaled.
    state.x = px * x_scale();
    state.y = py;
    clamp_position();
}

void host_button(int button, bool down) {
    if (!state.present || !valid_button(button)) return;
    const int bit = 1 << button;
    // A report that changes nothing is dropped, so a repeated press counts once and the XOR below
    // is sure to flip the bit the right way.
    if (down == ((state.down & bit) != 0)) return;
    state.down ^= bit;
    ButtonCounts& c = state.counts[static_cast<std::size_t>(button)];
    Transitions& t = down ? c.press : c.release;
    ++t.count;
    t.x = state.x;
    t.y = state.y;
}

bool pointer_visible() { return state.present && state.hide_count == 0; }

void pointer_pixel(int& px, int& py) {
    px = state.x / x_scale();
    py = state.y;
}

bool pointer_custom_shape() { return state.custom; }
const std::array<uint16_t, 32>& pointer_masks() { return state.masks; }
int pointer_hot_x() { return state.hot_x; }
int pointer_hot_y() { return state.hot_y; }
int buttons_down() { return state.down; }

}  // namespace mouse_driver
