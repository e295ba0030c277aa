// Changing a picture's size: depth and colour samples are averaged (or interpolated when
// the picture grows), colour numbers are taken from the nearest pixel, since between two
// levels there is no colour that means a level between them.
#pragma once

#include "cli/picture.h"

Picture scaledPicture(const Picture& p, int width, int height);

// The largest size of the picture's shape that fits into width x height.
void fitInside(int pictureWidth, int pictureHeight, int width, int height, int& outWidth, int& outHeight);
