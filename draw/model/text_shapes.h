// The shapes of stroked letters and text objects: each letter is its glyph stamped with a
// rectangular brush, so that strokes get one of four widths. Measured with the registered
// fonts (draw/model/stroked_fonts.h) at the screen's scale, without drawing.
#pragma once

#include "draw/model/geometry.h"

struct DrawObject;

constexpr int text_sizes = 18;
int textSizeValue(int index);    // 8 .. 76
int strokeWidthValue(int index);  // 13, 20, 27, 38

// The font, scale and justification of a text object's settings.
void setTextStyle(int size, int width, int font);
int charAdvance(char ch, int size, int width, int font);
int charHeight(char ch, int size, int width, int font);
// The brush of a size and stroke width, bw x bh: S x T / 76 to the nearest pixel, scaled.
void letterBrush(int size, int width, int* bw, int* bh);
// The rows of the brush about the glyph's point: bh rows from -bh / 2.
int brushTop(int bh);
int brushBottom(int bh);
// Where a letter's glyph point lies for a character at (x, y), h the height of "A": the
// library centres the capitals on it, so it lies a quarter of the box lower, so that the
// capitals, thickened by the brush, fill the character box from its top (h / 4 above the
// current position) to its bottom.
int glyphCentre(const char* text, int y, int h, int bh);
// The box of ch with the current position at (x, y): from (x, y - h / 4) to
// (x + its advance, y + 3h / 4), h the height of "A". The capitals fill it.
Box charBox(char ch, int x, int y, int size, int width, int font);
// What drawing ch at (x, y) covers: its box and every pixel of its thickened glyph, which
// may reach below and beside the box (descenders, the brush's width). Erasing a letter
// erases this; the repairs cover it.
Box charExtent(char ch, int x, int y, int size, int width, int font);
// The same for a line drawn as a text object whose box starts at (left, top).
Box lineExtent(const char* text, int left, int top, int size, int width, int font);

// A text object's box recomputed from its string.
void textExtent(DrawObject* object);
// A text object's box together with the ink of its letters, which may reach past it.
Box textObjectExtent(const DrawObject* object);
