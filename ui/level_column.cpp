// The level column of the colour map dialog: one cell per colour, highest level first,
// with the level number in each cell and the cursor marks beside the cursor row; its
// size, reset, cursor moves, level changes, and clicks and held presses on its cells.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/vga/vga.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// Both marker strings are one-character strings because draw_text takes text, not a single
// character.
constexpr char right_triangle[] = "\x10";
constexpr char left_triangle[] = "\x11";
constexpr int dac_dark_limit = 42;  // below this OR of the three components text goes white
constexpr int held_events_per_level_step = 4;  // a held button raises a level every fourth repeat

// Counts EV_HELD events for every level column together; another kind of event on the cells, or
// reset_held_count, starts it again from zero.
int heldCount = 0;

// The result is relative to the window. window_fill_rect is given it as it stands, while draw_text
// needs window->y added first.
int marker_y(const LevelColumn* column, int row) { return column->y + row * column->rowH; }

bool planar_driver(int driver) { return driver == 3 || driver == 4 || driver == 5 || driver == 9; }

}  // namespace

// The map must be filled in before this runs, because the sort reads its levels. All 16 order
// entries are set even when fewer colours are shown, so an index masked with 15 finds a valid
// colour.
void level_column_reset(LevelColumn* column) {
    column->count = std::min(num_colors(), 16);
    column->cursor = column->count / 2;
    for (int i = 0; i < 16; ++i) column->order[i] = i;
    level_column_sort(column);
}

// Levels are stored as 0 to count - 1, and the upper part stands for negative values. With count
// 16, a stored 8 stays 8, 9 becomes -7 and 15 becomes -1.
int level_column_value(const LevelColumn* column, int colour) {
    int level = column->map.level[colour & 15];
    return level > column->count / 2 ? level - column->count : level;
}

void level_column_sort(LevelColumn* column) {
    // The clamp keeps both loops inside the 16 entries of order.
    const int n = std::clamp(column->count, 0, 16);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (level_column_value(column, column->order[i]) < level_column_value(column, column->order[j]))
                std::swap(column->order[i], column->order[j]);
}

// Works from the current cursor, so it has to run before the cursor changes; otherwise the old
// marks stay on the screen.
void level_column_erase_marks(Window* window, LevelColumn* column) {
    const int y = marker_y(column, column->cursor), charW = char_width();
    window_fill_rect(window, column->x, y, charW, column->rowH, ui_white(), ui_white());
    window_fill_rect(window, column->x + column->w - charW, y, charW, column->rowH, ui_white(), ui_white());
}

void level_column_draw_marks(Window* window, LevelColumn* column) {
    const int y = window->y + marker_y(column, column->cursor) + column->rowH / 2;
    window_detail::draw_text(window->x + column->x, y, right_triangle, 0);
    window_detail::draw_text(window->x + column->x + column->w - char_width(), y, left_triangle, 0);
}

// For the listed driver and adapter pairs the choice depends on the palette entry behind c, since
// a colour number alone does not tell how it looks. Other modes only compare c with black.
int contrast_color(int c) {
    int driver = 0;
    current_mode(&driver, nullptr);
    const int adapter = adapter_code();
    if (planar_driver(driver) && (adapter == 9 || adapter == 3 || adapter == 4 || adapter == 5)) {
        gfx::palettetype palette;
        gfx::getpalette(&palette);
        const int entry = static_cast<uint8_t>(palette.colors[c & 15]);
        if (adapter == 9) {
            auto dac = vga::dac(entry);
            // The OR is a cheap brightness test: components 32, 8 and 1 give 41 and white text,
            // while 32, 8 and 2 give 42 and black text.
            return (dac[0] | dac[1] | dac[2]) < dac_dark_limit ? ui_white() : ui_black();
        }
        return (entry & 7) ? ui_black() : ui_white();
    }
    return c == ui_black() ? ui_white() : ui_black();
}

namespace window_detail {

void level_column_draw_row(Window* window, LevelColumn* column, int row) {
    const int c = column->order[row & 15];
    const int x = window->x + column->x + char_width();
    const int y = window->y + column->y + row * column->rowH;
    fill_rect(x, y, column->cellW, column->rowH, 0, c, 0);
    // The power of two scales the signed value, so a value of -3 with a shift of 2 is shown as
    // -12. Multiplying keeps the sign without shifting a negative number.
    const int shown = level_column_value(column, c) * (1 << (column->map.quantumShift & 15));
    const std::string text = std::to_string(shown);
    text_centred_in_box(x, y, x + column->cellW, y + column->rowH, text.c_str(), contrast_color(c), 1);
}

void level_column_draw(Window* window, LevelColumn* column) {
    for (int row = 0; row < column->count; ++row) level_column_draw_row(window, column, row);
    level_column_draw_marks(window, column);
}

void level_column_set_cursor(Window* window, LevelColumn* column, int row) {
    level_column_erase_marks(window, column);
    column->cursor = row;
    level_column_draw_marks(window, column);
}

void level_column_move_cursor(Window* window, LevelColumn* column, int delta) {
    if (column->count <= 0) return;
    // Adding count before the second remainder makes a negative step wrap: with 16 rows, cursor 0
    // and delta -1 give -1, then 15.
    level_column_set_cursor(window, column, ((column->cursor + delta) % column->count + column->count) % column->count);
}

// Only the cursor row is redrawn and the column is not sorted again, so the colour stays under the
// cursor while its level changes.
void level_column_change_level(Window* window, LevelColumn* column, int delta) {
    if (column->count <= 0) return;
    const int c = column->order[column->cursor & 15];
    // One correction is enough as long as delta is no larger than count. With count 16, level 15
    // plus 1 becomes 0, and 0 minus 1 becomes 15.
    int level = column->map.level[c] + delta;
    if (level < 0)
        level += column->count;
    else if (level >= column->count)
        level -= column->count;
    column->map.level[c] = static_cast<int8_t>(level);
    level_column_draw_row(window, column, column->cursor);
}

}  // namespace window_detail

namespace {

using window_detail::Colours;

void measure_levels(Control* c) {
    auto* l = static_cast<LevelColumn*>(c);
    // The reset comes first because the height below depends on the count it sets.
    level_column_reset(l);
    bool few = num_colors() <= 4;
    l->cellW = few ? scale_x(88) : scale_x(64);
    l->rowH = few ? scale_y(72) : scale_y(44);
    l->w = l->cellW + 2 * char_width();
    l->h = l->rowH * l->count;
}

void draw_levels(Window* window, Control* control, Colours) {
    window_detail::level_column_draw(window, static_cast<LevelColumn*>(control));
}

void reset_levels(Window*, Control* c) { level_column_reset(static_cast<LevelColumn*>(c)); }

// A press moves the cursor to the row under the mouse and also raises that row's level by one.
// Held events repeat this on the fourth, eighth and so on, and are otherwise dropped before
// anything is drawn.
bool mouse_on_levels(Window* window, Control* control, int event, int, int y) {
    auto* column = static_cast<LevelColumn*>(control);
    if (event == EV_HELD) {
        if (++heldCount % held_events_per_level_step != 0) return false;
    } else {
        heldCount = 0;
    }
    // Guards the division below against a row height of zero.
    if (column->rowH <= 0 || column->count <= 0) return false;
    const int row = (y - column->y) / column->rowH;
    if (row >= column->count) return false;
    window_detail::level_column_set_cursor(window, column, row);
    window_detail::level_column_change_level(window, column, 1);
    return false;
}

}  // namespace

namespace window_detail {

const ControlOps level_column_ops = {measure_levels, draw_levels, reset_levels, mouse_on_levels};

// Lets code outside this file restart the held count, which is local here.
void reset_held_count() { heldCount = 0; }

}  // namespace window_detail
