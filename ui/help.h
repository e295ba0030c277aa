// The help text window: one of the thirteen texts carried in the program file, word
// wrapped and paged with "Page Up", "Okay" and "Page Down".
#pragma once

constexpr int help_text_count = 13;

// Shows text `number` (0..12) in a window of `percent` % of the screen (100 or 70).
// Returns 1 when it was shown, 0 when the text could not be loaded (nothing drawn).
// The rectangle (x, y, x + w, y + h) is reported, or the centre of the screen when
// nothing was shown; resultOut receives 13 (Enter / "Okay") or 27 (Esc), 0 when nothing
// was shown. Every pointer may be null.
int show_help(int number, int percent, int* x1, int* y1, int* x2, int* y2, int* resultOut);

// The word wrap of the window: fills `line` (at most charsPerLine - 1 characters, zero
// terminated; `line` holds charsPerLine bytes, and at least 2) from `p` and returns where the next line
// starts, or null when the text ends with this line. Words are runs of bytes above 32;
// a line feed ends a line; other control bytes count as spaces; a word longer than a
// line is broken.
const char* help_wrap_line(const char* p, int charsPerLine, char* line);
