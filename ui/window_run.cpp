// The modal loop of an open window: every event goes to the focus ring, the list, the
// level column, the text entry or, for the mouse, the control under the pointer, until
// a push button is pressed.
#include <iterator>

#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/video_modes.h"

namespace {

using namespace window_detail;

// The window whose window_run call is innermost, or null while none is active. Each call saves the
// previous value and puts it back on leaving, so nested windows unwind like a stack.
Window* running = nullptr;

// Takes window-relative coordinates and returns the first hit in column order, then list order, or
// null. The right and bottom edges are exclusive: a control with x 10 and w 20 covers 10 to 29.
Control* control_at(Window* window, int x, int y) {
    for (int column = 0; column < window->columns && column < 5; ++column)
        for (Control* c = window->columnHead[column]; c; c = c->next)
            if (x >= c->x && x < c->x + c->w && y >= c->y && y < c->y + c->h) return c;
    return nullptr;
}


bool is_button(const Control* c) { return c && c->kind == CTL_BUTTON; }

// The handlers from here on return true only to end the dialog; moving the focus, the list or the
// level cursor returns false and the loop goes on.
bool on_tab(Window* w, int*) {
    move_focus(w, true);
    return false;
}
bool on_shift_tab(Window* w, int*) {
    move_focus(w, false);
    return false;
}
// The is_button test also rejects a null focus and has to come before the cast. With the focus on
// any other control, Enter does nothing.
bool on_enter(Window* w, int*) { return is_button(w->focus) && press_button(w, static_cast<Button*>(w->focus)); }
// Without a cancel button the key is ignored and the flag stays 0. The flag is set to 1 before the
// press, and window_run clears it again if another event follows.
bool on_esc(Window* w, int* escFlag) {
    if (!w->cancelButton) return false;
    if (escFlag) *escFlag = 1;
    return press_button(w, w->cancelButton);
}
bool on_home(Window* w, int*) {
    if (w->list) list_jump(w, w->list, 0);
    return false;
}
bool on_end(Window* w, int*) {
    // Passes the item count itself, one past the last zero-based index, so the target is not
    // limited here.
    if (w->list) list_jump(w, w->list, list_item_count(w->list));
    return false;
}
bool on_page_up(Window* w, int*) {
    // Moves by one row less than a page, so one row stays in common. The result can be negative:
    // selection 3 with 10 rows asks for -6.
    if (w->list) list_jump(w, w->list, w->list->selection - (w->list->rows - 1));
    return false;
}
bool on_page_down(Window* w, int*) {
    if (w->list) list_jump(w, w->list, w->list->selection + (w->list->rows - 1));
    return false;
}
bool on_up(Window* w, int*) {
    // A list takes the key before a level column does, and only a window with neither moves its
    // focus. on_down follows the same precedence.
    if (w->list)
        list_one_up(w, w->list);
    else if (w->levels)
        level_column_move_cursor(w, w->levels, -1);
    else
        move_focus(w, false);
    return false;
}
bool on_down(Window* w, int*) {
    if (w->list)
        list_one_down(w, w->list);
    else if (w->levels)
        level_column_move_cursor(w, w->levels, 1);
    else
        move_focus(w, true);
    return false;
}
bool on_left(Window* w, int*) {
    if (w->levels) level_column_change_level(w, w->levels, -1);
    return false;
}
bool on_right(Window* w, int*) {
    if (w->levels) level_column_change_level(w, w->levels, 1);
    return false;
}
bool on_click(Window* w, int*) { return handle_mouse(w, EV_CLICK); }
bool on_held(Window* w, int*) { return handle_mouse(w, EV_HELD); }
bool on_double_click(Window* w, int*) { return handle_mouse(w, EV_DOUBLE_CLICK); }
// Having its own row in the table keeps this event from falling through to entry_edit.
bool on_right_click(Window*, int*) { return false; }

struct EventRow {
    int event;
    bool (*handle)(Window*, int* escFlag);  // true: the dialog ends
};
// event, its handling; every other event is text entry editing
constexpr EventRow event_table[] = {
    {EV_CLICK, on_click},        {EV_HELD, on_held},        {EV_DOUBLE_CLICK, on_double_click},
    {EV_RIGHT_CLICK, on_right_click},
    {KEY_TAB, on_tab},           {KEY_SHIFT_TAB, on_shift_tab},
    {KEY_ENTER, on_enter},       {KEY_ESC, on_esc},
    {KEY_HOME, on_home},         {KEY_UP, on_up},           {KEY_PGUP, on_page_up},
    {KEY_LEFT, on_left},         {KEY_RIGHT, on_right},
    {KEY_END, on_end},           {KEY_DOWN, on_down},       {KEY_PGDN, on_page_down},
};
static_assert(std::size(event_table) == 16);

// A key found in the table never reaches the text entry, even when its handler does nothing. Home,
// End and the arrows therefore don't edit text in a window that has an entry.
bool dispatch(Window* w, int event, int* escFlag) {
    for (const EventRow& row : event_table)
        if (row.event == event) return row.handle(w, escFlag);
    if (w->entry) entry_edit(w, w->entry, event);
    return false;
}

}  // namespace

namespace window_detail {

Window* running_window() { return running; }

// Control positions are relative to the window, so its origin is subtracted first. A miss, or a
// control for which ops_of gives null, returns false and the window stays open.
bool handle_mouse(Window* window, int event) {
    const int x = mouse_x() - window->x, y = mouse_y() - window->y;
    Control* control = control_at(window, x, y);
    const ControlOps* ops = control ? ops_of(control) : nullptr;
    return ops && ops->mouse(window, control, event, x, y);
}

// Does nothing without a focus or a neighbour in that direction. The focus changes before the two
// redraws, so drawing code that looks at window->focus already sees the new one.
void move_focus(Window* window, bool forward) {
    Control* old = window->focus;
    if (!old) return;
    Control* next = forward ? old->nextFocus : old->prevFocus;
    if (!next) return;
    window->focus = next;
    draw_control(window, old);
    draw_control(window, next);
}

}  // namespace window_detail

// Returns 27 when the cancel button's state is set, 13 for the default button and 0 otherwise. The
// states are read after the loop, so they must survive the dispatch that ended it. Cancel is
// tested first and wins if both are set.
int window_run(Window* window, int* selectionOut, void (*idle)(), int* escFlag) {
    Window* outer = running;
    running = window;
    entry_restart_blink();
    reset_held_count();
    bool done = false;
    while (!done) {
        const int event = get_event(idle);
        // Cleared for every event, so on return it describes the last one only: 1 after Esc, 0
        // after a click on the same cancel button.
        if (escFlag) *escFlag = 0;
        done = dispatch(window, event, escFlag);
    }
    entry_blank_cursor(window);
    running = outer;
    // In a window without a list the caller's variable is left untouched.
    if (selectionOut && window->list) *selectionOut = window->list->selection;
    if (window->cancelButton && window->cancelButton->state) return 27;
    if (window->defaultButton && window->defaultButton->state) return 13;
    return 0;
}

int window_run_blinking(Window* window, int* selectionOut, int* escFlag) {
    return window_run(window, selectionOut, window_blink_cursor, escFlag);
}
