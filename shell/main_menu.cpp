/*
 * Runs the main menu as a loop. runMainLoop takes a row number from runMainMenu, checks the heap
 * with checkMemory, then calls the action in that row of menuRows. The loop ends when an action or
 * runMainMenu returns 0. menuSelection outlives each pass, so the menu window is handed the
 * previous row again.
 */
#include "shell/main_menu.h"

#include <cstdint>

#include "core/internal_error.h"
#include "demo/demo_player.h"
#include "draw/editor.h"
#include "import/pcx_import.h"
#include "output/print_file.h"
#include "platform/heap/heap.h"
#include "setup/set_up.h"
#include "shell/main.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/menu_window.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

int menuSelection = 0;

namespace {

// All bits set: no figure recorded yet.
uint32_t memoryBaseline = 0xFFFFFFFFu;

int helpAction(int text) {
    show_help(text, 100, nullptr, nullptr, nullptr, nullptr, nullptr);
    return 1;
}

int quitAction() { return 0; }

// label, action (0 ends the program, anything else returns to the menu)
const MenuRow menuRows[] = {
    {"About this Demo Program...", showAbout},
    {"Intro to Tessarix Workshop", [] { return helpAction(0); }},
    {"Ordering Tessarix Workshop", [] { return helpAction(1); }},
    {"How to see Tessarixes", [] { return helpAction(2); }},
    {"General Set Up", generalSetUp},
    {"Drawing Demo #1", [] { return runDrawingDemo(1); }},
    {"Drawing Demo #2", [] { return runDrawingDemo(2); }},
    {"Drawing Demo #3", [] { return runDrawingDemo(3); }},
    {"Start a New Drawing", [] { return runEditor(0); }},
    {"Import a PCX File", importPcx},
    {"Print a File", printFile},
    {"Quit", quitAction},
};
// Adding or removing a row also means changing main_menu_rows in the header, or the build stops
// here.
static_assert(std::size(menuRows) == main_menu_rows);

MenuWindow& mainMenu() { return menu_window<menuRows>("Main Menu", 26, "Quit"); }

}  // namespace

const char* mainMenuLabel(int row) { return menu_row_label<menuRows>(row); }

int runMainMenu(int* selection) {
    int result = 0;
    for (;;) {
        int esc = 0;
        result = mainMenu().run(&menuSelection, &esc);
        // With esc still 0 the choice stands; otherwise any answer but yes shows the menu again.
        if (!esc) break;
        if (ask_question(6) == answer_yes) break;
    }
    if (selection) *selection = menuSelection;
    // A result of 27 gives 0, which ends runMainLoop with no memory check and no action.
    return result == 27 ? 0 : 1;
}

int runMainLoop() {
    int selection = 0;
    while (runMainMenu(&selection)) {
        checkMemory();
        if (!menuRows[selection].action()) break;
    }
    // Reached both from a row's action returning 0 and from leaving the menu itself.
    orderFormWanted = 1;
    return 0;
}

int checkMemory() {
    if (heap::check() < 0) InternalError("main", 144);
    uint32_t free = heap::free_above_top();
    // The first call records the figure; later ones must match it exactly, so memory an action
    // keeps shows up before the next action.
    if (memoryBaseline == 0xFFFFFFFFu) memoryBaseline = free;
    else if (free != memoryBaseline) InternalError("main", 165);
    return 0;
}

int isLastHeapBlock(const void* block) { return heap::is_last_block(block) ? 1 : 0; }
