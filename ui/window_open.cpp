// Opening and closing: the screen under a window is saved in two bands (one image may
// not exceed 64 KB), the window drawn with its controls reset, and the bands put back.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/internal_error.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

struct Bands {
    int mid;  // last row of the upper band
    unsigned upperSize, lowerSize;
};

Bands bands_of(const Window* window) {
    // The middle row belongs to the upper band: y = 40 and h = 100 give rows 40 to 90 above and 91
    // to 139 below.
    const int right = window->x + window->w - 1, mid = window->y + window->h / 2;
    return {mid, gfx::imagesize(window->x, window->y, right, mid),
            gfx::imagesize(window->x, mid + 1, right, window->y + window->h - 1)};
}

// Saves the screen under the window; false when it could not be saved.
bool save_screen(Window* window) {
    const Bands b = bands_of(window);
    // A size of 0 means that band cannot be saved, and one band alone would be of no use.
    if (b.upperSize == 0 || b.lowerSize == 0) return false;
    auto* block = static_cast<uint8_t*>(heap::alloc(std::size_t{b.upperSize} + b.lowerSize));
    if (!block) return false;
    const int right = window->x + window->w - 1;
    gfx::getimage(window->x, window->y, right, b.mid, block);
    gfx::getimage(window->x, b.mid + 1, right, window->y + window->h - 1, block + b.upperSize);
    // Set only once both images are taken. savedLower points inside the block, so it must not be
    // freed itself.
    window->savedUpper = block;
    window->savedLower = block + b.upperSize;
    return true;
}

// Only push buttons are cleared, since their state tells which one ended the run. Toggles keep the
// state the caller set before opening.
void reset_button(Window*, Control* c) {
    auto* b = static_cast<Button*>(c);
    if (b->style == BTN_PUSH) b->state = 0;
}

// Needs window_layout first, as innerWidth is derived from the measured w, less scale_x(32) when
// there is a scroll bar.
void reset_list(Window* window, Control* c) {
    auto* l = static_cast<ListBox*>(c);
    l->selection = window->initialSelection;
    // Scrolls just far enough to show the selection in the last row: with 5 rows, selection 7
    // gives top 3, and selection 2 gives 0.
    l->top = std::max(0, l->selection - (l->rows - 1));
    l->bottom = 0;
    l->innerWidth = l->scrollBar ? l->w - scale_x(32) : l->w;
}

// Empties the caller's buffer as well, so a starting text has to be put in after window_open.
void reset_entry(Window*, Control* c) {
    auto* e = static_cast<TextEntry*>(c);
    e->length = 0;
    e->scroll = 0;
    if (e->buffer) e->buffer[0] = '\0';
}

// Labels have no state, but the table needs a callable entry for them because it is called without
// a null test.
void reset_label(Window*, Control*) {}

void reset_levels(Window*, Control* c) { level_column_reset(static_cast<LevelColumn*>(c)); }

using Reset = void (*)(Window*, Control*);
// by kind: button, list, entry, label, level column
constexpr Reset resets[] = {reset_button, reset_list, reset_entry, reset_label, reset_levels};
// Checks the number of entries only; their order must match the CTL_ constants by hand.
static_assert(std::size(resets) == CTL_LEVELS + 1);

void draw_titles(const Window* window) {
    const int gy = window_detail::gap_y(), textH = text_height();
    mouse_hide();
    window_detail::use_dialog_font();
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    set_line_color(window->fg);
    for (int i = 0; i < std::clamp(window->titleCount, 0, 3); ++i)
        if (window->title[i]) gfx::outtextxy(window->x + window->w / 2, window->y + gy + textH / 2 + i * (textH + gy), window->title[i]);
    mouse_show();
}

}  // namespace

void window_reset_controls(Window* window) {
    if (!window) InternalError("windows1", 820);
    for (int column = 0; column < std::clamp(window->columns, 0, 5); ++column)
        for (Control* c = window->columnHead[column]; c; c = c->next) {
            // Must precede the table access, since the kind is used as an index directly.
            if (c->kind < 0 || c->kind > CTL_LEVELS) InternalError("windows1", 828);
            resets[c->kind](window, c);
        }
}

int window_fits_memory(Window* window) {
    const Bands b = bands_of(window);
    return b.upperSize != 0 && b.lowerSize != 0 && heap::free_above_top() >= uint32_t{b.upperSize} + b.lowerSize;
}

// Without savedFlag nothing is saved and mustSave has no effect. With it, a failed save stops the
// opening only if mustSave is set; otherwise the window opens and the flag stays 0.
int window_open(Window* window, int fg, int bg, int focusFg, int focusBg, int* savedFlag, int mustSave) {
    if (!window) InternalError("windows1", 820);
    mouse_hide();
    window->savedUpper = window->savedLower = nullptr;
    if (savedFlag) {
        *savedFlag = 0;
        if (save_screen(window))
            *savedFlag = 1;
        else if (mustSave) {
            mouse_show();
            return 0;
        }
    }
    window->fg = fg;
    window->bg = bg;
    window->focusFg = focusFg;
    window->focusBg = focusBg;
    fill_rect(window->x, window->y, window->w, window->h, 0, bg, 0);
    draw_titles(window);
    // Comes before the controls are drawn, so that they appear in their opening state, and after
    // the layout, whose widths the list reset uses.
    window_reset_controls(window);
    window_draw_controls(window);
    window_draw_status(window);
    mouse_show();
    return 1;
}

void window_report_rect(const Window* window, int* x1, int* y1, int* x2, int* y2) {
    if (x1) *x1 = window->x;
    if (y1) *y1 = window->y;
    if (x2) *x2 = window->x + window->w;
    if (y2) *y2 = window->y + window->h;
}

void window_close(Window* window, int* savedFlag) {
    mouse_hide();
    // The flag and the pointer must both be set. The pointer is nulled after the free, so a second
    // close cannot free the block again.
    if (savedFlag && *savedFlag && window->savedUpper) {
        gfx::putimage(window->x, window->y, window->savedUpper, gfx::COPY_PUT);
        // The row must equal mid + 1 from bands_of, or the lower band would land out of place.
        gfx::putimage(window->x, window->y + window->h / 2 + 1, window->savedLower, gfx::COPY_PUT);
        heap::free(window->savedUpper);
        window->savedUpper = window->savedLower = nullptr;
    } else {
        fill_rect(window->x - 1, window->y - 1, window->w + 1, window->h + 1, 0, 0, 0);
    }
    mouse_show();
}

int open_dialog(Window* window, int* savedFlag, int mustSave) {
    // Done at every opening, so sizes follow the current font and screen. A window too large for
    // the screen ends in InternalError there.
    window_layout(window);
    return window_open(window, ui_black(), ui_white(), ui_black(), ui_mid(), savedFlag, mustSave);
}
