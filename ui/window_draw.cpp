// Drawing a window's controls, titles and status line, and the rectangle helpers that
// work relative to a window. Every routine hides the pointer while it draws.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/internal_error.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

using window_detail::Colours;

void draw_push_button(Window* window, Button* b, Colours c) {
    // A pressed button is shown with its colours exchanged; c is this call's own copy, so the
    // exchange goes no further.
    if (b->state) std::swap(c.fg, c.bg);
    int x = window->x + b->x, y = window->y + b->y;
    fill_rect(x, y, b->w, b->h, c.fg, c.bg, 1);
    window_detail::draw_text(x + char_width(), y + b->h / 2, b->label, c.fg);
}

void draw_toggle_button(Window* window, Button* b, Colours c) {
    int x = window->x + b->x, y = window->y + b->y;
    int rx = scale_x(14), ry = scale_y(14);
    fill_rect(x, y, b->w, b->h, c.bg, c.bg, 1);
    mouse_hide();
    set_fill_color(c.bg);
    set_line_color(c.fg);
    gfx::fillellipse(x + rx, y + ry, rx, ry);
    if (b->state) {
        set_fill_color(c.fg);
        // The dot's radii are two thirds of the circle's, in integers: 14 gives 28 / 3 = 9, which
        // leaves a background ring between outline and dot.
        gfx::fillellipse(x + rx, y + ry, 2 * rx / 3, 2 * ry / 3);
    }
    mouse_show();
    // The circle takes 2 * rx, so the label starts one radius after it. measure_button reserves
    // the same 3 * scale_x(14), and the two must change together.
    window_detail::draw_text(x + 3 * rx, y + ry, b->label, c.fg);
}

void draw_button(Window* window, Control* control, Colours c) {
    // The cast is valid only because draw_control picks this routine by the control's kind.
    auto* b = static_cast<Button*>(control);
    if (b->style == BTN_PUSH)
        draw_push_button(window, b, c);
    else
        draw_toggle_button(window, b, c);
}

void draw_list(Window* window, Control* control, Colours) {
    auto* list = static_cast<ListBox*>(control);
    window_detail::list_draw_frame(window, list);
    window_detail::list_draw_rows(window, list);
}

void draw_entry(Window* window, Control* control, Colours) {
    window_detail::entry_draw(window, static_cast<TextEntry*>(control));
}

void draw_label(Window* window, Control* control, Colours c) {
    auto* l = static_cast<Label*>(control);
    window_detail::draw_text(window->x + l->x, window->y + l->y + l->h / 2, l->text, c.fg);
}

void draw_levels(Window* window, Control* control, Colours) {
    window_detail::level_column_draw(window, static_cast<LevelColumn*>(control));
}

using Draw = void (*)(Window*, Control*, Colours);
// by kind: button, list, entry, label, level column
constexpr Draw draws[] = {draw_button, draw_list, draw_entry, draw_label, draw_levels};
// The table is indexed by kind, so its order must follow the CTL_ values. The assertion checks the
// number of entries, not their order.
static_assert(std::size(draws) == CTL_LEVELS + 1);

void polygon_rect(Window* window, int x, int y, int w, int h, int outline, int fill, int chamfer) {
    fill_rect(window->x + x, window->y + y, w, h, outline, fill, chamfer);
}

}  // namespace

namespace window_detail {

void draw_text(int x, int y, const char* text, int colour) {
    // Null or empty text returns before any drawing state is touched, so labels and captions may
    // be left out.
    if (!text || !*text) return;
    mouse_hide();
    use_dialog_font();
    // Justification and colour persist between calls, and draw_titles leaves the text centred, so
    // they are set again for each string.
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
    set_line_color(colour);
    gfx::outtextxy(x, y, text);
    mouse_show();
}

Colours colours_of(const Window* window, const Control* control) {
    // The test for null keeps a window without focus from giving the focus colours to a null
    // control.
    if (control && control == window->focus) return {window->focusFg, window->focusBg};
    return {window->fg, window->bg};
}

}  // namespace window_detail

// The colours are chosen from window->focus at the moment of drawing, so after a change of focus
// both the old and the new control have to be drawn again for it to show.
void draw_control(Window* window, Control* control) {
    if (!window) InternalError("windows1", 837);
    if (!control) InternalError("windows1", 838);
    if (control->kind < 0 || control->kind > CTL_LEVELS) InternalError("windows1", 847);
    draws[control->kind](window, control, window_detail::colours_of(window, control));
}

void window_draw_controls(Window* window) {
    for (int column = 0; column < window->columns && column < 5; ++column)
        for (Control* c = window->columnHead[column]; c; c = c->next) draw_control(window, c);
}

void window_draw_status(Window* window) {
    if (!window->status) return;
    const int gx = window_detail::gap_x(), gy = window_detail::gap_y();
    const int textH = text_height(), charW = char_width();
    const int available = window->w - 2 * gx;
    const int centre = window->h - gy - textH / 2;
    // Text drawing adds only the ink of the glyphs, so the strip is cleared first; otherwise a
    // longer earlier status would show through.
    window_fill_rect(window, gx, centre - textH / 2, available, textH, window->bg, window->bg);
    const int fits = available / charW;
    // The text is shortened in place, so status must point to writable memory and stays cut
    // afterwards. With 200 pixels available and 8 per character, 25 fit: a longer text keeps its
    // first 22 characters and gets three dots.
    if (static_cast<int>(std::strlen(window->status)) > fits) std::strcpy(window->status + std::max(fits - 3, 0), "...");
    window_detail::draw_text(window->x + gx, window->y + centre, window->status, window->fg);
}

void window_outline_rect(Window* window, int x, int y, int w, int h, int colour) {
    // Room for nine x, y pairs, the number of points passed to drawpoly below.
    int points[18];
    rect_polygon(window->x + x, window->y + y, w, h, 0, points);
    mouse_hide();
    // Write mode and line style persist in the graphics library, so both are set here rather than
    // inherited from whatever was drawn before.
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::drawpoly(9, points);
    mouse_show();
}

void window_fill_rect(Window* window, int x, int y, int w, int h, int outline, int fill) {
    polygon_rect(window, x, y, w, h, outline, fill, 0);
}

void window_chamfer_rect(Window* window, int x, int y, int w, int h, int outline, int fill) {
    polygon_rect(window, x, y, w, h, outline, fill, 1);
}
