// Mouse events in a running window: the control under the pointer gets them. Entries
// and labels ignore the mouse; so does every place outside the controls.
#include <iterator>

#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/video_modes.h"

namespace {

using namespace window_detail;

constexpr int held_events_per_level_step = 4;  // a held button raises a level every fourth repeat

// Counts repeats across calls, as each held event arrives separately.
int heldCount = 0;

// Takes window-relative coordinates. Right and bottom edges are exclusive, so adjoining controls
// never share a pixel; where controls overlap, the first found wins.
Control* control_at(Window* window, int x, int y) {
    for (int column = 0; column < window->columns && column < 5; ++column)
        for (Control* c = window->columnHead[column]; c; c = c->next)
            if (x >= c->x && x < c->x + c->w && y >= c->y && y < c->y + c->h) return c;
    return nullptr;
}

bool mouse_on_list(Window* window, Control* control, int event, int x, int y) {
    auto* list = static_cast<ListBox*>(control);
    const int lx = x - list->x, ly = y - list->y;
    // Right of the rows lies the scroll strip: a box at each end moves one row and repeats while
    // held, the part between jumps by rows - 1. From selection 20 with 10 rows that is 11 or 29,
    // which list_jump clamps to the list.
    if (lx >= list->innerWidth) {
        const int boxH = scale_y(32);
        if (ly < boxH)
            list_one_up(window, list);
        else if (ly >= list->h - boxH)
            list_one_down(window, list);
        else if (event != EV_HELD)
            list_jump(window, list, ly < list->h / 2 ? list->selection - list->rows + 1 : list->selection + list->rows - 1);
        return false;
    }
    const int item = list->top + ly / list_row_height();
    // A double click on a row not yet selected falls through and merely selects it.
    if (event == EV_DOUBLE_CLICK && item == list->selection)
        return window->defaultButton && press_button(window, window->defaultButton);
    if (event == EV_HELD) return false;
    list_select(window, list, item);
    return false;
}

bool mouse_on_levels(Window* window, Control* control, int event, int, int y) {
    auto* column = static_cast<LevelColumn*>(control);
    if (event == EV_HELD) {
        // Repeats 1 to 3 return here and the 4th raises the level; any other event acts at once
        // and restarts the count.
        if (++heldCount % held_events_per_level_step != 0) return false;
    } else {
        heldCount = 0;
    }
    // Also keeps the division below from dividing by zero.
    if (column->rowH <= 0 || column->count <= 0) return false;
    const int row = (y - column->y) / column->rowH;
    if (row >= column->count) return false;
    level_column_set_cursor(window, column, row);
    level_column_change_level(window, column, 1);
    return false;
}

bool mouse_on_button(Window* window, Control* control, int event, int, int) {
    return event == EV_CLICK && press_button(window, static_cast<Button*>(control));
}

bool mouse_ignored(Window*, Control*, int, int, int) { return false; }

using MouseHandler = bool (*)(Window*, Control*, int event, int x, int y);
// by kind: button, list, entry, label, level column
constexpr MouseHandler handlers[] = {mouse_on_button, mouse_on_list, mouse_ignored, mouse_ignored, mouse_on_levels};
// Handlers are indexed by kind, so a kind added without its handler stops the build.
static_assert(std::size(handlers) == CTL_LEVELS + 1);

}  // namespace

namespace window_detail {

// A count left at 3 would let the very next repeat raise a level.
void reset_held_count() { heldCount = 0; }

bool handle_mouse(Window* window, int event) {
    const int x = mouse_x() - window->x, y = mouse_y() - window->y;
    Control* control = control_at(window, x, y);
    // The range check protects the table index.
    if (!control || control->kind < 0 || control->kind > CTL_LEVELS) return false;
    return handlers[control->kind](window, control, event, x, y);
}

}  // namespace window_detail
