// The drawing of text objects with the stroked fonts of the program file: each letter is
// stamped with a rectangular brush, so that strokes get one of four widths.
#pragma once

#include "draw/model/stroked_fonts.h"
#include "draw/model/text_shapes.h"

struct DrawObject;

// Reads and registers the fonts (readFonts), after message 31 when the editor cannot go
// on (0) or the bitmap font stands in for both.
int loadFonts();

// Draws ch at the current position in the colour and moves the position past it. Each
// letter is the glyph stamped bw x bh times, bw x bh being the brush of the stroke width.
void drawChar(char ch, int colour, int size, int width, int font);
// Text objects drawn whole (no clip) or by whole characters that meet [*clipLeft,
// *clipRight], which is widened to the characters drawn. Returns the number drawn.
int drawTextObject(DrawObject* object, int* clipLeft, int* clipRight);
// The letters of a text object that a repair of columns [*left, *right] needs again:
// those whose box or ink meets them, drawn as drawTextObject draws a range; the columns
// widen to everything the letters drawn cover. Returns the number drawn.
int redrawTextLetters(DrawObject* object, int* left, int* right);
