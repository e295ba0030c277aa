// The menus: a table of rows, each a label and the action it starts, shown as a list
// beside an "Okay" button and a button that leaves the menu.
#pragma once

#include "ui/window.h"

// A row of a menu table. The action returns 0 to leave the menu, anything else to come
// back to it.
struct MenuRow {
    const char* label;
    int (*action)();
};

// The window of a menu titled `title`: `list` in the first column; `okay` (the default
// button, which has the focus) above `leave` (pressed by Esc) in the second.
Window make_menu_window(const char* title, ListBox* list, Button* okay, Button* leave);
