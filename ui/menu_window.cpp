/*
 * Fills a two-column window description that points at the caller's list and buttons, which must
 * therefore outlive the returned Window.
 */
#include "ui/menu_window.h"

Window make_menu_window(const char* title, ListBox* list, Button* okay, Button* leave) {
    Window w;
    w.titleCount = 1;
    w.title[0] = title;
    w.list = list;
    w.focus = okay;
    w.defaultButton = okay;
    w.cancelButton = leave;
    w.columns = 2;
    set_window_column(&w, 0, {list});
    set_window_column(&w, 1, {okay, leave});
    link_focus_ring({okay, leave});
    return w;
}
