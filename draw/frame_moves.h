// Moving the selected object to the cursor (F3, the right button) and growing or
// shrinking it step by step (+, =, -), each shown by the rubber band until the user
// confirms or leaves. The object itself is changed by moveObject and resizeObject.
#pragma once

#include "draw/model/draw_object.h"

// Until Enter or a click in the drawing area (moved: 1, with the box's new top-left) or
// another ending (0). *code is the code that ended it, for the editor loop to run next:
// an F-key, a click or Enter on a box cell, or the confirmation itself; 0 after Escape.
int moveWithFrame(DrawObject* object, int* newLeft, int* newTop, int* code);
// Starting with the key ('-' shrinks, '+' or '=' grows), until confirmed (the object is
// then resized) or left. Returns the code to run next: an F-key, or a click or Enter on a
// box cell; 0 otherwise.
int resizeWithFrame(DrawObject* object, int key);

// Where a move to the cursor at (x, y) puts the object's box: its middle at the cursor,
// the box inside the drawing area (a text's lower half may leave it).
Box moveBoxAt(const DrawObject& object, int x, int y);
// The box of the object grown by *k steps (shrunk when negative): *k is brought back
// until the box fits the drawing area and, when shrinking, stays wider than sx(12) and
// higher than sy(12); a text object steps through its sizes. The box then lies in the
// area, except for the lower half of a text's.
Box resizedBox(const DrawObject& object, int* k);
