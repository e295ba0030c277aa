// The File Menu: nine items, each with a handler that says whether the menu opens again
// and whether the editor goes on.
#include <array>

#include "draw/drawing_dialogs.h"
#include "draw/drawing_file.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/screen/selection.h"
#include "setup/set_up.h"
#include "ui/messages.h"

namespace {

// What fileMenuCommand does after a handler. It tests menuAgain first, so goOn counts only when
// the menu stays closed.
struct Outcome {
    bool menuAgain;
    bool goOn;
};

Outcome saveItem() {
    saveDrawingCommand();
    return {false, true};
}

Outcome saveAsItem() {
    saveAsCommand();
    return {false, true};
}

Outcome newItem() {
    newDrawing();
    return {false, true};
}

Outcome loadItem() {
    loadDrawingCommand();
    return {false, true};
}

Outcome outputOptionsItem() {
    editorOutputOptions();
    return {true, true};
}

// The options window's rectangle is repaired here, before the menu opens again over the same
// screen.
Outcome tessarixOptionsItem() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    stereogramOptions(&x1, &y1, &x2, &y2, &saved, editor.interocular, editor.monochrome, editor.fusionDots);
    repairRegion(x1, y1, x2, y2, saved);
    return {true, true};
}

// makeTessarix returns 0 when the fonts could not be loaded again, and that closes the editor. An
// empty drawing only shows a message and returns 1, so editing goes on.
Outcome makeItem() { return {false, makeTessarix(editor.outputFormat) != 0}; }

Outcome exitMakeItem() {
    // Checked before confirmDiscard, so nobody is asked about leaving when there is nothing to
    // make.
    if (objectCount() == 0) {
        showMessageAndRepair(15);
        return {false, true};
    }
    if (!confirmDiscard()) return {false, true};
    // Set only once the exit is confirmed; a refusal leaves no request behind.
    editor.makeOnExit = 1;
    return {false, false};
}

// A confirmed discard is what ends the editor, hence the negation.
Outcome exitItem() { return {false, !confirmDiscard()}; }

struct MenuRow {
    const char* label;
    Outcome (*action)();
};
// label (as the menu lists it), handler
constexpr std::array<MenuRow, file_menu_items> rows = {{
    {"Save Drawing", saveItem},
    {"Save as..", saveAsItem},
    {"New Drawing", newItem},
    {"Load Drawing", loadItem},
    {"Output Options", outputOptionsItem},
    {"Tessarix Options", tessarixOptionsItem},
    {"Make the Tessarix", makeItem},
    {"Exit - Make Tessarix", exitMakeItem},
    {"Exit - No Tessarix", exitItem},
}};
// The array takes its length from file_menu_items, so a larger constant would otherwise add rows
// with a null label and handler.
static_assert(rows.size() == 9);

}  // namespace

// Null for an item outside the table, so the label lookup never reads past the rows.
const char* fileMenuLabel(int item) {
    return item >= 0 && item < file_menu_items ? rows[static_cast<std::size_t>(item)].label : nullptr;
}

void showMessageAndRepair(int number) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(number, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
}

void editorOutputOptions() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    outputOptions(&x1, &y1, &x2, &y2, &saved, 0, editor.outputFormat, editor.toPrinter, editor.scaleToFit);
    repairRegion(x1, y1, x2, y2, saved);
}

// Returns 1 to go on editing and 0 to close the editor. The markers and the selection are dropped
// first, even if the menu is then cancelled.
int fileMenuCommand() {
    clearMarkers();
    selectObject(nullptr);
    for (;;) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
        // The menu opens on the item chosen last: an item only highlighted when the
        // menu was cancelled was not chosen.
        int choice = editor.fileMenuChoice;
        const int result = file_menu(&choice, &x1, &y1, &x2, &y2, &saved);
        // The menu is removed from the screen before the handler runs, so a handler's own window
        // opens over the repaired drawing.
        repairRegion(x1, y1, x2, y2, saved);
        // Only 13 means an item was chosen; any other code leaves the menu and keeps editing.
        if (result != 13) return 1;
        editor.fileMenuChoice = choice;
        const Outcome outcome = rows[static_cast<std::size_t>(editor.fileMenuChoice)].action();
        // After an options item the loop shows the menu again, opened on that same item through
        // fileMenuChoice.
        if (!outcome.menuAgain) return outcome.goOn ? 1 : 0;
    }
}
