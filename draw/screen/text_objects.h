// The stroked fonts of the program file and the drawing of text objects with them: each
// letter is stamped with a rectangular brush, so that strokes get one of four widths.
#pragma once

#include "draw/model/geometry.h"

struct DrawObject;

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
// Draws ch at the current position in the colour and moves the position past it. Each
// letter is the glyph stamped bw x bh times, bw x bh being the brush of the stroke width.
void drawChar(char ch, int colour, int size, int width, int font);
// The box of ch with the current position at (x, y): from (x, y - h / 4) to
// (x + its advance, y + 3h / 4), h the height of "A". The capitals fill it.
Box charBox(char ch, int x, int y, int size, int width, int font);
// What drawing ch at (x, y) covers: its box and every pixel of its thickened glyph, which
// may reach below and beside the box (descenders, the brush's width). Erasing a letter
// erases this; the repairs cover it.
Box charExtent(char ch, int x, int y, int size, int width, int font);
// The same for a line drawn as a text object whose box starts at (left, top).
Box lineExtent(const char* text, int left, int top, int size, int width, int font);

// Text objects drawn whole (no clip) or by whole characters that meet [*clipLeft,
// *clipRight], which is widened to the characters drawn. Returns the number drawn.
int drawTextObject(DrawObject* object, int* clipLeft, int* clipRight);
// The letters of a text object that a repair of columns [*left, *right] needs again:
// those whose box or ink meets them, drawn as drawTextObject draws a range; the columns
// widen to everything the letters drawn cover. Returns the number drawn.
int redrawTextLetters(DrawObject* object, int* left, int* right);

// The line typing of the Text tool, started by `firstCode` (a character 32..127 becomes
// the first letter; any other code only starts it) at the cursor. Every line ended with
// Enter, Escape, a click or an extended key becomes a text object in the selected colour.
// Returns the code that ended it for the editor to handle next: 0 after Escape and after
// Enter on an empty line.
int textEntry(int firstCode);
