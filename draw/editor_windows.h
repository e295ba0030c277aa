// The editor's own windows: the File Menu and the list of commands.
#pragma once

constexpr int file_menu_items = 9;
// The items' labels (the File Menu's table, file_menu.cpp); null past the last.
const char* fileMenuLabel(int item);

// The File Menu, opened with item *choice highlighted; *choice receives the item
// highlighted at the end. 13 (Okay or a double click), 27 (Cancel or Esc).
int file_menu(int* choice, int* x1, int* y1, int* x2, int* y2, int* savedFlag);

// The F-key commands shown until the next event: that event when it is F1 .. F10, else
// 0. While a demonstration drives the editor it hands back nothing.
int command_list(int* x1, int* y1, int* x2, int* y2, int* savedFlag);
// The window's lines, F1 first.
const char* commandLabel(int i);
constexpr int command_count = 10;
