// The one-line text entry: its size, drawing and reset, typing and Backspace with
// one-character scrolling, setting its text, and the blinking cursor cell behind the
// last character. The mouse passes over it.
#include <algorithm>
#include <cstring>

#include "core/internal_error.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/video_modes.h"

namespace {

using namespace window_detail;

constexpr uint32_t blink_ticks = 9;  // the cursor changes when more than this passed

// The blink state is shared by all entries, which works because only the running window's entry
// blinks.
uint32_t lastBlink = 0;
bool cursorShown = false;

int field_x(const Window* window, const TextEntry* entry) { return window->x + entry->x + text_width(entry->label); }
// Columns count from the first visible character, not from the start of the text. Half a character
// is left free at the left edge.
int cell_x(const Window* window, const TextEntry* entry, int column) {
    return field_x(window, entry) + char_width() / 2 + column * char_width();
}

}  // namespace

namespace window_detail {

void entry_draw(Window* window, TextEntry* entry) {
    const int labelW = text_width(entry->label);
    draw_text(window->x + entry->x, window->y + entry->y + entry->h / 2, entry->label, window->fg);
    fill_rect(window->x + entry->x + labelW, window->y + entry->y, entry->w - labelW, entry->h, window->fg, window->bg, 0);
    entry_draw_text(window, entry);
}

// The visible part of the text, on a cleared field.
void entry_draw_text(Window* window, TextEntry* entry) {
    const int labelW = text_width(entry->label);
    fill_rect(field_x(window, entry) + 1, window->y + entry->y + 1, entry->w - labelW - 2, entry->h - 2, window->bg, window->bg, 0);
    if (!entry->buffer) return;
    char visible[256];
    const int from = std::clamp(entry->scroll, 0, std::max(entry->length, 0));
    // The upper limit of 255 leaves room for the terminating zero in visible, whatever the entry's
    // width.
    const int n = std::clamp(std::min(entry->visible, entry->length - from), 0, 255);
    std::memcpy(visible, entry->buffer + from, static_cast<std::size_t>(n));
    visible[n] = '\0';
    draw_text(cell_x(window, entry, 0), window->y + entry->y + entry->h / 2, visible, window->fg);
}

// Changes the screen only, never the buffer. A space just clears the cell, which is how the cursor
// and deleted characters are removed.
void entry_show_cell(Window* window, TextEntry* entry, int column, char c) {
    const int x = cell_x(window, entry, column);
    fill_rect(x, window->y + entry->y + 1, char_width(), entry->h - 2, window->bg, window->bg, 0);
    const char text[2] = {c, '\0'};
    if (c != ' ') draw_text(x, window->y + entry->y + entry->h / 2, text, window->fg);
}

// The cursor sits at length - scroll, so call this before either of them changes, or the wrong
// cell is cleared.
void entry_blank_cursor(Window* window) {
    TextEntry* entry = window->entry;
    if (!entry) return;
    entry_show_cell(window, entry, entry->length - entry->scroll, ' ');
    cursorShown = false;
}

// Draws nothing; with the flag cleared, the next blink shows the cursor after a full interval.
void entry_restart_blink() {
    lastBlink = read_ticks();
    cursorShown = false;
}

void entry_edit(Window* window, TextEntry* entry, int key) {
    if (!entry) InternalError("windows1", 1473);
    if (key >= 32 && key <= 127 && entry->length < entry->maxLength) {
        // A full field scrolls first, so the new character has a cell. With 8 visible and 8 typed,
        // scroll becomes 1, seven characters are redrawn and the new one goes into cell 7, leaving
        // cell 8 for the cursor.
        if (entry->length - entry->scroll >= entry->visible) {
            ++entry->scroll;
            entry_draw_text(window, entry);
        }
        entry_show_cell(window, entry, entry->length - entry->scroll, static_cast<char>(key));
        entry->buffer[entry->length++] = static_cast<char>(key);
        entry->buffer[entry->length] = '\0';
    } else if (key == KEY_BACKSPACE && entry->length > 0) {
        // Clears the cursor's old cell while length still points to it; the last call clears the
        // cell of the deleted character, where the cursor goes next.
        entry_show_cell(window, entry, entry->length - entry->scroll, ' ');
        entry->buffer[--entry->length] = '\0';
        // Scrolling back by one keeps the field full while hidden text remains on the left.
        if (entry->scroll > 0) {
            --entry->scroll;
            entry_draw_text(window, entry);
        }
        entry_show_cell(window, entry, entry->length - entry->scroll, ' ');
    }
}

}  // namespace window_detail

namespace {

void measure_entry(Control* c) {
    auto* e = static_cast<TextEntry*>(c);
    // The two extra characters are the half-character margins on both sides and one cell for the
    // cursor behind a full field.
    e->w = char_width() * (e->visible + 2) + text_width(e->label);
    e->h = 2 * text_height();
}

void draw_entry(Window* window, Control* control, Colours) {
    window_detail::entry_draw(window, static_cast<TextEntry*>(control));
}

// Empties the text without drawing, unlike set_entry_text, which redraws the field at once.
void reset_entry(Window*, Control* c) {
    auto* e = static_cast<TextEntry*>(c);
    e->length = 0;
    e->scroll = 0;
    if (e->buffer) e->buffer[0] = '\0';
}

bool mouse_ignored(Window*, Control*, int, int, int) { return false; }

}  // namespace

namespace window_detail {

const ControlOps entry_ops = {measure_entry, draw_entry, reset_entry, mouse_ignored};

}  // namespace window_detail

// A null text counts as empty, but the entry's buffer must not be null. A longer text is cut, and
// the view returns to its start.
void set_entry_text(Window* window, TextEntry* entry, const char* text) {
    // The buffer holds maxLength characters and the terminating zero.
    const std::size_t n = std::min(std::strlen(text ? text : ""), static_cast<std::size_t>(std::max(entry->maxLength, 0)));
    std::memcpy(entry->buffer, text ? text : "", n);
    entry->buffer[n] = '\0';
    entry->length = static_cast<int>(n);
    entry->scroll = 0;
    entry_draw_text(window, entry);
}

void window_blink_cursor() {
    Window* window = running_window();
    if (!window || !window->entry) return;
    const uint32_t now = read_ticks();
    // With the last change at tick 100, tick 109 still returns and tick 110 switches the cursor.
    // tick_difference keeps this right when the tick count starts again at midnight.
    if (tick_difference(now, lastBlink) <= blink_ticks) return;
    lastBlink = now;
    cursorShown = !cursorShown;
    TextEntry* entry = window->entry;
    entry_show_cell(window, entry, entry->length - entry->scroll, cursorShown ? '_' : ' ');
}
