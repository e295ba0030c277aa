// The 3D effects: an ellipse or a polygon drawn as a stack of nested passes, each one
// colour (one level) further than the one below it and each drawn whole over it, so that
// the object rises (or sinks) as a dome, a pyramid, a spire, a ring or a star.
#pragma once

#include "draw/model/draw_object.h"

// Vertices of one pass: a polygon's corners plus, for a Star, the midpoints of its edges.
constexpr int max_pass_points = 2 * max_polygon_points - 1;
static_assert(max_pass_points * 4 <= point_buffer_bytes);

// |levels| passes, or 2 |levels| - 1 for a Donut, whose second half falls back.
int passCount(const DrawObject& object);
// colour + k (k the pass's height; one lower per pass for a negative level count).
int passColour(const DrawObject& object, int pass);

// The radii of an ellipse's pass about the centre of its box.
void ellipsePassRadii(const DrawObject& object, int pass, int* rx, int* ry);
// The vertex list of a polygon's pass (x, y pairs, room for max_pass_points): its count.
int polygonPassPoints(const DrawObject& object, int pass, int* points);

// The F7 command on the selected object. The window that chooses the effect is passed in
// (the editor passes choose_3d_effect, draw/drawing_dialogs.h).
struct EffectChoice;
using EffectDialog = int (*)(EffectChoice* choice, int count, int* x1, int* y1, int* x2, int* y2, int* savedFlag);
void threeDEffectCommand(DrawObject* object, EffectDialog dialog);
