// The operations that change an object of the drawing: its place in the drawing order,
// copies, moves, new boxes, colours, deletion. Each takes the selection frame off first
// and puts it back at the end, and repairs only the boxes it touched.
#pragma once

#include "draw/model/draw_object.h"

void bringToFront(DrawObject* object);
void sendToBack(DrawObject* object);
// A copy moved by (dx, dy) (as far as the drawing area allows) in front of all others;
// it becomes the selection. Message 0 when the pool has no room.
void cloneObject(DrawObject* object, int dx, int dy);
// Moves the box and the vertices, keeping the box inside the drawing area (a text's
// lower half may leave it). Draws nothing.
void translateObject(DrawObject* object, int dx, int dy);
void moveObject(DrawObject* object, int newLeft, int newTop);
// A text given `textSize` (an index, not -1) takes that size once its letters are erased.
void resizeObject(DrawObject* object, int left, int top, int right, int bottom, int textSize = -1);
void deleteObject(DrawObject* object);
// The colour of colour box cell `cell` (message 16 for text in the half-tone).
void recolourObject(DrawObject* object, int cell);
