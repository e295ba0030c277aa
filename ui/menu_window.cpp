#include "ui/menu_window.h"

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
