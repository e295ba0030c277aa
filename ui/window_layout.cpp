// Layout: every control measured in the 8 x 8 font and placed in columns side by side,
// the window sized around them and centred on the screen.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/internal_error.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

void measure_button(Control* c) {
    auto* b = static_cast<Button*>(c);
    if (b->style == BTN_PUSH) {
        // The two extra characters are the side margins; draw_push_button starts the label one
        // character in. At 8 pixels per character "OK" gives 16 + 16 = 32 wide.
        b->w = text_width(b->label) + text_width("AA");
        b->h = 2 * gfx::textheight(b->label ? b->label : "");
    } else {
        b->w = text_width(b->label) + 3 * scale_x(14);
        // The taller of circle and label decides the height.
        b->h = std::max(2 * scale_y(14), gfx::textheight(b->label ? b->label : ""));
    }
}

void measure_list(Control* c) {
    auto* l = static_cast<ListBox*>(c);
    // Two characters of margin go beside the text. The bar's scale_x(32) is repeated in
    // list_draw_frame and reset_list, which must agree with it.
    l->w = char_width() * (l->maxChars + 2) + (l->scrollBar ? scale_x(32) : 0);
    l->h = window_detail::list_row_height() * l->rows;
}

void measure_entry(Control* c) {
    auto* e = static_cast<TextEntry*>(c);
    e->w = char_width() * (e->visible + 2) + text_width(e->label);
    e->h = 2 * text_height();
}

void measure_label(Control* c) {
    auto* l = static_cast<Label*>(c);
    l->w = text_width(l->text);
    l->h = text_height();
}

void measure_levels(Control* c) {
    auto* l = static_cast<LevelColumn*>(c);
    // The reset has to come first, because it sets the count from which the height is computed. It
    // also puts the cursor and the row order back.
    level_column_reset(l);
    bool few = num_colors() <= 4;
    l->cellW = few ? scale_x(88) : scale_x(64);
    l->rowH = few ? scale_y(72) : scale_y(44);
    // One character on each side of the cells is kept for the cursor marks.
    l->w = l->cellW + 2 * char_width();
    l->h = l->rowH * l->count;
}

using Measure = void (*)(Control*);
// by kind: button, list, entry, label, level column
constexpr Measure measures[] = {measure_button, measure_list, measure_entry, measure_label, measure_levels};
static_assert(std::size(measures) == CTL_LEVELS + 1);

void measure(Control* c) {
    if (!c) InternalError("windows1", 803);
    if (c->kind < 0 || c->kind > CTL_LEVELS) InternalError("windows1", 811);
    measures[c->kind](c);
}

}  // namespace

namespace window_detail {

void use_dialog_font() { gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1); }

int gap_x() { return scale_x(16); }
int gap_y() { return scale_y(16); }

// Screens of 200 lines or fewer get one pixel more. For example, if scale_y(16) is 6 there and the
// text 8 high, a row takes 3 + 8 + 1 = 12.
int list_row_height() { return scale_y(16) / 2 + text_height() + (screen_height() <= 200 ? 1 : 0); }

}  // namespace window_detail

int char_width() {
    window_detail::use_dialog_font();
    return gfx::textwidth("A");
}

int text_height() {
    window_detail::use_dialog_font();
    return gfx::textheight("A");
}

int text_width(const char* text) {
    // Missing labels and titles count as zero width, so callers need no check of their own.
    if (!text) return 0;
    window_detail::use_dialog_font();
    return gfx::textwidth(text);
}

// Fills in the position and size of the window and its controls, which drawing and window_open
// rely on, so it must run before them. Control positions are relative to the window, the window's
// own to the screen.
void window_layout(Window* window) {
    if (!window) InternalError("windows1", 803);
    using window_detail::gap_x;
    using window_detail::gap_y;
    const int gx = gap_x(), gy = gap_y(), textH = text_height();
    const int titleCount = std::clamp(window->titleCount, 0, 3);
    // With a gap of 16 and text 8 high, two titles put the first control at 16 + 2 * 24 = 64.
    // draw_titles uses the same spacing.
    const int top = gy + titleCount * (textH + gy);
    const int statusH = window->status ? textH + gy : 0;

    int widestTitle = 0;
    for (int i = 0; i < titleCount; ++i) widestTitle = std::max(widestTitle, text_width(window->title[i]));
    const int titleW = std::max(2 * gx, widestTitle) + gx;

    int x = gx, deepest = 0;
    for (int column = 0; column < std::clamp(window->columns, 0, 5); ++column) {
        int y = top, columnW = 0;
        for (Control* c = window->columnHead[column]; c; c = c->next) {
            measure(c);
            c->x = x;
            c->y = y;
            columnW = std::max(columnW, c->w);
            // After the last control y already includes one gap, and the height below adds
            // another.
            y += c->h + gy;
        }
        x += columnW + gx;
        deepest = std::max(deepest, y);
    }
    const int width = std::max(x + gx, titleW);
    const int height = deepest + statusH + gy;
    // A window exactly as wide or as high as the screen is refused too.
    if (width >= screen_width()) InternalError("windows1", 1084);
    if (height >= screen_height()) InternalError("windows1", 1085);
    window->w = width;
    window->h = height;
    window->x = (screen_width() - width) / 2;
    window->y = (screen_height() - height) / 2;
    // Focus returns to the default button only if the window has a focus already; a window with
    // null focus stays without one.
    if (window->focus && window->defaultButton) window->focus = window->defaultButton;
}
