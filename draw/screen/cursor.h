// The editor's cursor: the mouse pointer when a mouse is in use, else a crosshair that
// the editor draws over the picture (saving what lies under it), and the text caret.
// Every routine that draws hides the cursor first and shows it afterwards; the counts nest.
#pragma once

// The save area for the crosshair and the caret: false when memory is short.
bool allocateCursor();
void releaseCursor();

bool cursorUsesMouse();
void cursorPosition(int* x, int* y);
// Held to the drawing area's rows and its right edge; it may travel left over the boxes.
void setCursor(int x, int y);
void moveCursorBy(int dx, int dy);
// The cursor keys (Home, arrows, pages, Shift + arrows as 512..515): 1 when the code was
// one of them (the cursor has moved).
int moveCursorByKey(int code);
// The moving steps of the arrow keys.
int cursorStepX();
int cursorStepY();

void hideCursor();
void showCursor();
// Only the crosshair (nothing with a mouse): for the text entry and the stereogram pass.
void hideCrosshair();
void showCrosshair();
int cursorHideCount();

// The text caret: a two-pixel line at the left edge of the next character, `height`
// pixels high (the height of "A" at the text size in use), centred on y.
void startCaret(int x, int y, int height);
void moveCaret(int x, int y);
void stopCaret();
bool caretActive();
void showCaret();
void hideCaret();
// The blink's flip: shown on one phase, hidden on the other.
void flipCaret();

// Editor input codes of the arrow keys with a Shift key held.
constexpr int key_shift_up = 512, key_shift_down = 513, key_shift_left = 514, key_shift_right = 515;
