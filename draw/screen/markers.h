// The points the user clicks to make a shape (at most 41), each with its mark on the
// screen: a small cross, with a square around the first point of a freehand polygon.
#pragma once

#include "draw/model/geometry.h"

constexpr int max_markers = 41;

bool allocateMarkers();
void releaseMarkers();

// The side of a mark in pixels (8 on 480 lines, 6 on 350, 5 on 200).
int markSize();

// Adds the point held to the drawing area: 0 when 41 points are there already. The
// current tool's cell starts to blink.
int addMarker(int x, int y, int drawMark, int firstPointBox);
void moveMarker(int point, int dx, int dy, int drawMark);
// Takes the marks off, last first, empties the list and stops the blink.
void clearMarkers();
int markerCount();
int markerX(int point);
int markerY(int point);
// The box of all points: 0 when it has no width or no height.
int markerBounds(Box* box);
