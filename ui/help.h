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
