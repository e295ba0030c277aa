// Labels: a line of text, or an empty line that keeps a gap in a column. The mouse
// passes over them.
#include "ui/window_internal.h"

namespace {

using window_detail::Colours;

void measure_label(Control* c) {
    auto* l = static_cast<Label*>(c);
    l->w = text_width(l->text);
    l->h = text_height();
}

void draw_label(Window* window, Control* control, Colours c) {
    auto* l = static_cast<Label*>(control);
    window_detail::draw_text(window->x + l->x, window->y + l->y + l->h / 2, l->text, c.fg);
}

void reset_label(Window*, Control*) {}

bool mouse_ignored(Window*, Control*, int, int, int) { return false; }

}  // namespace

namespace window_detail {

const ControlOps label_ops = {measure_label, draw_label, reset_label, mouse_ignored};

}  // namespace window_detail
