// The File Menu and the Commands window: a list of the menu's items with Okay and
// Cancel, and the lines of the F-key commands shown until the next event.
#include <array>

#include "draw/drawing_dialogs.h"
#include "ui/input.h"
#include "ui/menu_window.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// Text only: the actions are in the keys table of function_keys.cpp, so a changed command must be
// changed in both places, in the same order.
constexpr std::array<const char*, command_count> commandLines = {
    "F1  - Move an object to front",
    "F2  - Move an object to back",
    "F3  - Move an object to a new location",
    "F4  - Horizontally clone an object",
    "F5  - Vertically clone an object",
    "F6  - Delete an object",
    "F7  - 3D effects on an object",
    "F8  - Text and Line Settings",
    "F9  - Color Map Options",
    "F10 - Preview the Tessarix",
};
static_assert(commandLines.size() == 10);

// The labels come from the table that holds the handlers, so a list index always names the item it
// runs.
const char* menuItemText(int i) { return fileMenuLabel(i); }
int menuItemCount() { return file_menu_items; }

// The list and buttons are members because make_menu_window receives their addresses; file_menu
// keeps the one instance static.
struct FileMenuWindow {
    Window window;
    ListBox list = make_list(file_menu_items, 20, 0, menuItemText, menuItemCount);
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    FileMenuWindow() { window = make_menu_window("File Menu", &list, &okay, &cancel); }
};

struct CommandListWindow {
    Window window;
    // Exactly 25 characters and the terminating zero; a longer text needs a larger array.
    char status[26] = "Press any key to continue";
    // One label more than there are commands: the last, at index 10, is empty and follows the F10
    // line.
    std::array<Label, command_count + 1> lines{};
    CommandListWindow() {
        for (std::size_t i = 0; i < commandLines.size(); ++i) lines[i] = make_label(commandLines[i]);
        lines[command_count] = make_label();
        build_dialog(&window, {.title = "Commands",
                               .lineBelowTitle = false,
                               .columns = {{&lines[0], &lines[1], &lines[2], &lines[3], &lines[4], &lines[5], &lines[6],
                                            &lines[7], &lines[8], &lines[9], &lines[10]}},
                               .status = status});
    }
};

}  // namespace

// Null outside 0 to 9.
const char* commandLabel(int i) { return i >= 0 && i < command_count ? commandLines[static_cast<std::size_t>(i)] : nullptr; }

// On entry *choice is the item to highlight; the run then updates it, even when cancelled, so the
// caller must check the returned code before using it.
int file_menu(int* choice, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    static FileMenuWindow menu;
    menu.window.initialSelection = *choice;
    open_dialog(&menu.window, savedFlag);
    // Drops input from before the menu appeared, so an earlier key press cannot answer it.
    flush_input();
    const int result = window_run_blinking(&menu.window, choice, nullptr);
    window_report_rect(&menu.window, x1, y1, x2, y2);
    window_close(&menu.window, savedFlag);
    return result;
}

// One event closes the window. F3 is returned as KEY_F3 for the caller to run, while a letter or a
// click gives 0. The range test relies on the codes KEY_F1 to KEY_F10 being consecutive.
int command_list(int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    static CommandListWindow commands;
    open_dialog(&commands.window, savedFlag);
    flush_input();
    const int event = get_event(nullptr);
    window_report_rect(&commands.window, x1, y1, x2, y2);
    window_close(&commands.window, savedFlag);
    return event >= KEY_F1 && event <= KEY_F10 ? event : 0;
}
