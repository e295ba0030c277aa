// Shared by the editor's loop and its command modules.
#pragma once

// The File Menu until an item closes it: the editor's new running flag.
int fileMenuCommand();
// Message box `number`, then the screen under it repaired.
void showMessageAndRepair(int number);
// The F-key commands (F1 .. F10, and the right button for F3): the code to handle next,
// or 0.
int functionKeyCommand(int code);
// The Commands window: the F-key that closed it, to run next, or 0.
int commandsWindowCommand();

// The editor's opening after its settings were taken: markers, cursor, boxes with the
// frame, pool, fonts, in this order; false (after message 0 or 31) at the first
// failure. Closing gives back what the opening took.
bool openEditorScreen();
void closeEditorScreen();

// The line typing of the Text tool, started by `firstCode` (a character 32..127 becomes
// the first letter; any other code only starts it) at the cursor. Every line ended with
// Enter, Escape, a click or an extended key becomes a text object in the selected colour.
// Returns the code that ended it for the editor to handle next: 0 after Escape and after
// Enter on an empty line.
int textEntry(int firstCode);
