// The shapes the tools make from the marker points: a rectangle and a regular polygon in
// the box of two points, a freehand polygon point by point, and a thick line.
#pragma once

void makeRectangle();
void makeRegularPolygon();
// Adds a freehand point, or closes the polygon when the point is near the first one or
// 40 points are there.
void freehandPoint(int x, int y);
void makeThickLine();
