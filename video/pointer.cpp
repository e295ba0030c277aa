// The mouse pointer through the driver's software interrupt 33h.
#include <array>

#include "core/internal_error.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/mouse/mouse_driver.h"
#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_modes.h"

namespace {

constexpr uint8_t iret_opcode = 0xCF;
constexpr uint8_t hercules_graphics_mode_byte = 6;

// An arrow whose pixels are two mask bits wide, for modes where one pixel is two of the
// driver's: screen mask, then pointer mask.
constexpr std::array<uint16_t, 32> wide_arrow = {
    0x0FFF, 0x03FF, 0x03FF, 0x00FF, 0x00FF, 0x003F, 0x003F, 0x000F,
    0x000F, 0x000F, 0x003F, 0x003F, 0x000F, 0xFC0F, 0xFC0F, 0xFC0F,
    0x0000, 0x3000, 0x3000, 0x3C00, 0x3C00, 0x3F00, 0x3F00, 0x3FC0,
    0x3FC0, 0x3F00, 0x3F00, 0x3300, 0x00C0, 0x00C0, 0x00C0, 0x0000,
};
static_assert(wide_arrow.size() == 32);

// Shared by all the functions below. hideCount counts nested hides, and the driver is called only
// when the count leaves or returns to 0.
struct MouseState {
    bool present = false;
    int buttons = 0;
    bool inUse = false;
    bool enabled = false;
    int hideCount = 0;  // the pointer is visible at 0
    // Driver units per screen pixel: positions are multiplied on the way to the driver and divided
    // on the way back.
    int xScale = 1, yScale = 1;
};
MouseState state;

// While either flag is off, hide and show leave hideCount untouched, so a hide and its matching
// show must both run under the same answer.
bool pointer_managed() { return state.enabled && state.inUse; }

}  // namespace

int mouse_detect(int* buttons) {
    // The null test comes first, so the handler's first byte is read only when a vector exists. A
    // handler that starts with IRET returns at once and counts as no driver.
    state.present = dos::get_vector(0x33) != nullptr && mouse_driver::vector_first_byte() != iret_opcode;
    state.buttons = state.present ? mouse_driver::reset() : 0;
    if (buttons) *buttons = state.buttons;
    return state.present ? 1 : 0;
}

int mouse_present() { return state.present ? 1 : 0; }
int mouse_buttons() { return state.buttons; }

void mouse_setup_for_mode(int adapter) {
    // The reset below leaves the pointer hidden, which counts as one hide; the next effective
    // mouse_show brings the count to 0 and displays it.
    state.hideCount = 1;
    state.yScale = 1;
    // Set before mouse_limit, which uses it: at width 320 the largest x becomes (320 - 1) * 2 =
    // 638.
    state.xScale = screen_width() == 320 ? 2 : 1;
    if (adapter == gfx::HERCMONO) bios::set_video_mode_byte(hercules_graphics_mode_byte);
    mouse_driver::reset();
    mouse_limit(0, 0, screen_width(), screen_height());
    if (screen_width() == 320) mouse_driver::set_graphics_pointer(0, -1, wide_arrow);
}

void mouse_set_in_use(int inUse) { state.inUse = inUse != 0; }
int mouse_in_use() { return state.inUse ? 1 : 0; }

void mouse_hide() {
    if (!pointer_managed()) return;
    // Only the step from 0 to 1 reaches the driver; deeper hides just count.
    if (state.hideCount++ == 0) mouse_driver::hide_pointer();
}

void mouse_show() {
    if (!pointer_managed()) return;
    if (state.hideCount <= 0) InternalError("mymouse", 334);
    if (--state.hideCount == 0) mouse_driver::show_pointer();
}

void mouse_enable() {
    // Must precede mouse_show, which does nothing while enabled is false.
    state.enabled = true;
    mouse_show();
}

int mouse_hide_count() { return state.hideCount; }

int mouse_x() {
    if (!state.present) return 0;
    int x = 0, y = 0, buttons = 0;
    mouse_driver::get_position(x, y, buttons);
    return x / state.xScale;
}

int mouse_y() {
    if (!state.present) return 0;
    int x = 0, y = 0, buttons = 0;
    mouse_driver::get_position(x, y, buttons);
    return y / state.yScale;
}

void mouse_move_to(int x, int y) {
    if (state.present) mouse_driver::set_position(x * state.xScale, y * state.yScale);
}

void mouse_limit(int left, int top, int right, int bottom) {
    if (!state.present) return;
    mouse_driver::set_x_range(left * state.xScale, (right - 1) * state.xScale);
    mouse_driver::set_y_range(top * state.yScale, (bottom - 1) * state.yScale);
}

int mouse_presses(int button, int* count, int* x, int* y) {
    // These zeros are what the caller gets when the driver is not asked.
    int n = 0, px = 0, py = 0, status = 0;
    if (state.present && pointer_managed()) {
        status = mouse_driver::button_presses(button, n, px, py);
        px /= state.xScale;
        py /= state.yScale;
    }
    if (count) *count = n;
    if (x) *x = px;
    if (y) *y = py;
    return status;
}
