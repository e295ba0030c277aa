// The stroked fonts of the program file and the drawing of text objects with them: each
// letter is stamped with a rectangular brush, so that strokes get one of four widths.
#pragma once

// Reads both fonts into one heap block and registers them: 0 (after message 31) when the
// editor cannot go on. Without memory for the block the bitmap font stands in for both.
int loadFonts();
void releaseFonts();
bool fontsLoaded();
const void* fontBlock();
// The graphics library's font number for a face (0 Triplex, 1 Sans-Serif).
int fontNumber(int face);

constexpr int text_sizes = 18;
int textSizeValue(int index);    // 8 .. 76
int strokeWidthValue(int index);  // 13, 20, 27, 38

// The font, scale and justification of a text object's settings.
void setTextStyle(int size, int width, int font);
int charAdvance(char ch, int size, int width, int font);
int charHeight(char ch, int size, int width, int font);
// Draws ch at the current position in the colour and moves the position past it.
void drawChar(char ch, int colour, int size, int width, int font);
