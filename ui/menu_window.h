// The menus: a table of rows, each a label and the action it starts, shown as a list
// beside an "Okay" button and a button that leaves the menu, and run once for each
// choice.
#pragma once

#include <iterator>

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

// The list rows of the menu table `Rows`: its labels, null past the last.
template <const auto& Rows>
const char* menu_row_label(int i) {
    return i >= 0 && i < static_cast<int>(std::size(Rows)) ? Rows[i].label : nullptr;
}
template <const auto& Rows>
int menu_row_count() {
    return static_cast<int>(std::size(Rows));
}

// A menu's window and its controls, which point at each other: made once, in place.
struct MenuWindow {
    ListBox list;
    Button okay = make_push_button("Okay");
    Button leave;
    Window window;

    MenuWindow(const char* title, int rows, int width, const char* (*label)(int), int (*count)(),
               const char* leaveLabel);
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    // One run with `*selection` preselected; the run writes the row back, and sets *esc
    // when Esc ended it. Returns window_run's result (27: the leave button or Esc), or
    // -1 when `mustSave` is set and the screen under the menu cannot be kept (then
    // nothing is shown).
    int run(int* selection, int* esc = nullptr, int* savedFlag = nullptr, int mustSave = 0);
};

// The menu of the table `Rows`, its list `width` characters wide.
template <const auto& Rows>
MenuWindow& menu_window(const char* title, int width, const char* leaveLabel) {
    static MenuWindow menu(title, menu_row_count<Rows>(), width, menu_row_label<Rows>, menu_row_count<Rows>,
                           leaveLabel);
    return menu;
}
