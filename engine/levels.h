// Colour numbers into the signed levels the generator consumes, and the check that
// warns when relative levels drift out of the absolute range.
#pragma once

#include <cstdint>

#include "core/colormap.h"

// A level brought into -(colors div 2) .. colors div 2 by steps of `colors`, in signed
// byte arithmetic.
int8_t wrapLevel(int8_t value, int colors);

// Converts width × height colour numbers (low four bits) in place into signed levels:
// absolute maps look each colour up; relative maps take each row relative to the one
// above, choosing the level nearest the level above (an exact half-way difference
// keeps its sign). `colors` is the mode's colour count (16, 4, or 3 on two-colour modes).
void colorsToLevels(uint8_t* strip, unsigned width, unsigned height, const ColorMap& map,
                    int colors);

// For relative maps: sets `warning` to 1 when a level of the strip's last row lies
// outside (colors div 2) + 1 - colors .. colors div 2. Absolute maps are not checked.
void checkRelativeLevels(const uint8_t* strip, unsigned width, unsigned height,
                         const ColorMap& map, int colors, uint16_t& warning);
