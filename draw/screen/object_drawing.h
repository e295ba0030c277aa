// Making drawing objects from the markers, drawing them, redrawing and erasing them on the
// screen, which is the drawing's only image.
#pragma once

#include "draw/model/draw_object.h"

// A new object of the kind from the marker points, in front of all others: 1 when made.
int createObject(int kind, int drawNow);
// 0 when the object is hidden. With showSelection the selected object gets its frame.
int drawObject(DrawObject* object, int showSelection);
// Draws again, back to front, every object meeting the rectangle, which grows with
// every object drawn. Force 0 skips the front-most object when nothing behind it was
// drawn (it is known to be intact).
void redrawRegion(int x1, int y1, int x2, int y2, int force);
// Paints the box black; with redrawBehind the other objects meeting it are redrawn.
void eraseObject(DrawObject* object, int redrawBehind);
// The part of the drawing area an object's pixels cover: its box, or a text's extent.
Box objectExtent(const DrawObject* object);

// Applies an object's colour to fills and outlines (the half-tone of two-colour modes
// has no outline).
void useObjectColour(int colour);
