// Shared between the toolkit's modules only.
#pragma once

#include "ui/window.h"

namespace window_detail {

// The dialogs' font: the 8 x 8 bitmap font, horizontal, magnification 1.
void use_dialog_font();
// Text left-aligned at (x, y) and centred vertically there, in screen coordinates.
void draw_text(int x, int y, const char* text, int colour);

struct Colours {
    int fg, bg;
};
Colours colours_of(const Window* window, const Control* control);

// What each kind of control does: its size in the dialog font, its drawing, its state at
// opening, and a mouse event on it at (x, y) of the window (true when the event ends
// the dialog).
struct ControlOps {
    void (*measure)(Control*);
    void (*draw)(Window*, Control*, Colours);
    void (*reset)(Window*, Control*);
    bool (*mouse)(Window*, Control*, int event, int x, int y);
};
// One file a control: ui/buttons.cpp, ui/list_box.cpp, ui/text_entry.cpp, ui/label.cpp,
// ui/level_column.cpp.
extern const ControlOps button_ops, list_ops, entry_ops, label_ops, level_column_ops;
// The operations of the control's kind; null for a kind that does not exist.
const ControlOps* ops_of(const Control* control);

// Grid units of the layout: scale_x(16) and scale_y(16).
int gap_x();
int gap_y();

// Lists.
int list_row_height();
int list_item_count(const ListBox* list);
void list_draw_frame(Window* window, ListBox* list);
void list_draw_rows(Window* window, ListBox* list);
void list_draw_item(Window* window, ListBox* list, int item);  // when it is in view
void list_draw_item_as(Window* window, ListBox* list, int item, bool selected);
void list_one_up(Window* window, ListBox* list);
void list_one_down(Window* window, ListBox* list);
void list_jump(Window* window, ListBox* list, int n);
void list_select(Window* window, ListBox* list, int item);  // a click on a row

// Text entries.
void entry_draw(Window* window, TextEntry* entry);
void entry_draw_text(Window* window, TextEntry* entry);
void entry_show_cell(Window* window, TextEntry* entry, int column, char c);
void entry_blank_cursor(Window* window);
void entry_edit(Window* window, TextEntry* entry, int key);
void entry_restart_blink();

// Level columns.
void level_column_draw(Window* window, LevelColumn* column);
void level_column_draw_row(Window* window, LevelColumn* column, int row);
void level_column_move_cursor(Window* window, LevelColumn* column, int delta);
void level_column_set_cursor(Window* window, LevelColumn* column, int row);
void level_column_change_level(Window* window, LevelColumn* column, int delta);

// Focus and the running window.
void move_focus(Window* window, bool forward);
Window* running_window();
// Mouse events of a running window; true when a button press ended the dialog.
bool handle_mouse(Window* window, int event);
void reset_held_count();  // the level column's count of held-button repeats

}  // namespace window_detail
