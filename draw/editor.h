// The drawing editor: opened by the main menu for the user ("Start a New Drawing") and by
// the scripted demonstrations, which drive it through get_event's demo source.
//
// Layer 7, draw/: the editor, on engine/ (the stereogram pass), setup/ (the set-up
// windows it opens on its own copies), ui/ and below. demo/ and shell/ call it.
#pragma once

// The editor from opening to closing; demo 0 is the user, 1..3 a demonstration.
// Always returns 1.
int runEditor(int demo);

// The next input code. With shiftMapping, an arrow (or the keypad's 8, 2, 4, 6) with a
// Shift key held becomes 512 (up), 513 (down), 514 (left) or 515 (right).
int readEditorKey(int shiftMapping, void (*idle)());

// Hands the drawing to the stereogram pass with the output format (0 previews): 1, or 0
// when the fonts could not be loaded again and the editor must close.
int makeTessarix(int format);

// A demonstration attaches its script when the editor opens for it and detaches it at
// closing; while it runs, the editor checks before every command that the script is
// still attached (the program ends with exit code 1 when it is not).
struct EditorDemoHooks {
    void (*start)(int demo) = nullptr;
    void (*stop)() = nullptr;
    int (*attached)() = nullptr;
};
void setEditorDemoHooks(const EditorDemoHooks& hooks);

// Operations the demonstrations call directly, besides the cursor's (draw/screen/cursor.h),
// the tool box cells' centres (draw/screen/grid_box.h, draw/screen/drawing_screen.h) and repairRegion.
// Chooses colour box cell `cell` as a click on it would.
void chooseColourCell(int cell);
// The File Menu's Output Options on the editor's copies, and the repair behind it.
void editorOutputOptions();
