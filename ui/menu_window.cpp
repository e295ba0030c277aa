/*
 * Builds a dialog from a list and two buttons and runs it on request. The constructor hands the
 * window the addresses of its sibling controls, and each run opens the window, handles input and
 * closes it again.
 */
#include "ui/menu_window.h"

#include "ui/input.h"

Window make_menu_window(const char* title, ListBox* list, Button* okay, Button* leave) {
    Window w;
    build_dialog(&w, {.title = title,
                      .lineBelowTitle = false,
                      .columns = {{list}, {okay, leave}},
                      .list = list,
                      .okay = okay,
                      .cancel = leave,
                      .focusRing = {okay, leave}});
    return w;
}

// The window is declared last, so the controls it points to are already built.
MenuWindow::MenuWindow(const char* title, int rows, int width, const char* (*label)(int), int (*count)(),
                       const char* leaveLabel)
    : list(make_list(rows, width, 0, label, count)),
      leave(make_push_button(leaveLabel)),
      window(make_menu_window(title, &list, &okay, &leave)) {}

int MenuWindow::run(int* selection, int* esc, int* savedFlag, int mustSave) {
    window.initialSelection = *selection;
    if (!open_dialog(&window, savedFlag, mustSave)) return -1;
    // Drops input made before the menu appeared, so it cannot choose a row.
    flush_input();
    const int result = window_run_blinking(&window, selection, esc);
    window_close(&window, savedFlag);
    return result;
}
