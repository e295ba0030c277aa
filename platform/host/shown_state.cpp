/*
 * Samples the pointer or the text cursor, depending on the video mode, into a Shown for comparison
 * with an earlier one; the other mode's fields keep their defaults.
 */
#include "platform/host/shown_state.h"

#include "platform/mouse/mouse_driver.h"
#include "platform/vga/vga.h"

namespace host {
namespace {

constexpr uint64_t cursor_blink_ms = 267;  // the text cursor's half period

}  // namespace

Shown what_is_shown(uint64_t now_ms) {
    Shown s;
    s.generation = vga::generation();
    if (vga::in_graphics()) {
        s.pointer = mouse_driver::pointer_visible();
        // A hidden pointer's position stays at the defaults, so moving it makes no difference
        // between samples.
        if (s.pointer) {
            int buttons = 0;
            mouse_driver::get_position(s.x, s.y, buttons);
            s.hot_x = mouse_driver::pointer_hot_x();
            s.hot_y = mouse_driver::pointer_hot_y();
            s.masks = mouse_driver::pointer_masks();
        }
    } else {
        s.cursor_row = vga::text_cursor_row();
        s.cursor_column = vga::text_cursor_column();
        s.cursor_on = (now_ms / cursor_blink_ms) % 2 == 0;
    }
    return s;
}

void draw_text_cursor(ScreenImage& image, const Shown& s) {
    if (!s.cursor_on || s.cursor_column >= vga::text_columns) return;
    for (int y = 14; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            image.rgb[static_cast<std::size_t>(s.cursor_row * 16 + y) * image.width + s.cursor_column * 8 + x] = 0xAAAAAA;
}

}  // namespace host
