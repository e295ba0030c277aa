// Buttons: push buttons (a chamfered box, inverted while pressed) and toggle buttons
// (a round check box, or a radio button once linked into a group), with their size,
// drawing, reset, clicks and presses.
#include <algorithm>
#include <utility>

#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

using window_detail::Colours;

void measure_button(Control* c) {
    auto* b = static_cast<Button*>(c);
    // The width leaves room for two extra letters because the label is drawn one character in from
    // the left edge. A null label is measured as "" for the height.
    if (b->style == BTN_PUSH) {
        b->w = text_width(b->label) + text_width("AA");
        b->h = 2 * gfx::textheight(b->label ? b->label : "");
    } else {
        // The circle takes two of the three 14-unit steps and the third is the gap, matching the
        // label drawn at 3 * rx.
        b->w = text_width(b->label) + 3 * scale_x(14);
        b->h = std::max(2 * scale_y(14), gfx::textheight(b->label ? b->label : ""));
    }
}

void draw_push_button(Window* window, Button* b, Colours c) {
    // The colours were passed by value, so the swap lasts for this drawing only.
    if (b->state) std::swap(c.fg, c.bg);
    int x = window->x + b->x, y = window->y + b->y;
    fill_rect(x, y, b->w, b->h, c.fg, c.bg, 1);
    window_detail::draw_text(x + char_width(), y + b->h / 2, b->label, c.fg);
}

void draw_toggle_button(Window* window, Button* b, Colours c) {
    int x = window->x + b->x, y = window->y + b->y;
    int rx = scale_x(14), ry = scale_y(14);
    fill_rect(x, y, b->w, b->h, c.bg, c.bg, 1);
    // The ellipses go straight to the graphics layer, so the pointer stays hidden until both are
    // drawn.
    mouse_hide();
    set_fill_color(c.bg);
    set_line_color(c.fg);
    gfx::fillellipse(x + rx, y + ry, rx, ry);
    if (b->state) {
        set_fill_color(c.fg);
        // The mark has two thirds of the radius: 14 gives 28 / 3 = 9.
        gfx::fillellipse(x + rx, y + ry, 2 * rx / 3, 2 * ry / 3);
    }
    mouse_show();
    window_detail::draw_text(x + 3 * rx, y + ry, b->label, c.fg);
}

void draw_button(Window* window, Control* control, Colours c) {
    auto* b = static_cast<Button*>(control);
    if (b->style == BTN_PUSH)
        draw_push_button(window, b, c);
    else
        draw_toggle_button(window, b, c);
}

void reset_button(Window*, Control* c) {
    auto* b = static_cast<Button*>(c);
    // Only push buttons are released; toggles keep their setting through a reset.
    if (b->style == BTN_PUSH) b->state = 0;
}

bool mouse_on_button(Window* window, Control* control, int event, int, int) {
    return event == EV_CLICK && press_button(window, static_cast<Button*>(control));
}

}  // namespace

namespace window_detail {

const ControlOps button_ops = {measure_button, draw_button, reset_button, mouse_on_button};

}  // namespace window_detail

int press_button(Window* window, Button* button) {
    // A grouped button that is already on stays on, so a click cannot leave its group without a
    // choice. Ungrouped buttons flip.
    if (!button->state || !button->group) {
        button->state = !button->state;
        draw_control(window, button);
    }
    if (button->style == BTN_PUSH) return 1;
    // The group links form a ring, A to B to C and back to A. The walk ends on returning to the
    // pressed button, or at a null link, and redraws only the members it turns off.
    for (Button* member = button->group; member && member != button; member = member->group)
        if (member->style == BTN_TOGGLE && member->state) {
            member->state = 0;
            draw_control(window, member);
        }
    return 0;
}

