// The editor's small geometry: integer square root, cosine and sine in ten-thousandths,
// and the tests on points and boxes that the shapes, the cursor and the redraws share.
#pragma once

// The integer nearest to the square root of v, 0 <= v < 12800 * 12800.
int intSqrt(long v);
// cos and sin of n degrees (any integer) times 10000, from a 3-degree table.
int cosDeg(int n);
int sinDeg(int n);

// |x0 - x| <= dx and |y0 - y| <= dy.
bool isNear(int x0, int y0, int x, int y, int dx, int dy);

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // edges included
};
bool pointInBox(const Box& b, int x, int y);
// The x ranges overlap and the y ranges overlap, edges included.
bool boxesMeet(const Box& a, const Box& b);
