// The reveal view: the depth read back out of the finished stereogram, as a grey PNG,
// for people who cannot see it and to check a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/canvas.h"
#include "cli/convert.h"

// The level of every pixel of the dots (four bits a pixel, the canvas's width), read
// with the engine tests' decoder; where no run of dots tells, the level to the left
// (the first strip, pure random dots, is level 0).
std::vector<int> revealLevels(const std::vector<uint8_t>& dots, int width, int height, int stripWidth,
                              int quantumShift, int lo, int hi);

// The same for one row of dots (one a byte, low four bits) at any far separation.
void revealRow(const uint8_t* row, int width, int stripWidth, int quantumShift, int lo, int hi, int* out);

// A depth map's levels 0 .. count - 1 back as its greys (light is near, or dark with
// --invert); a level picture's levels spread over black to white.
std::vector<uint8_t> revealPng(const std::vector<uint8_t>& dots, const Canvas& c, int quantumShift, bool depthMap,
                               int count, const ConversionSettings& s);
