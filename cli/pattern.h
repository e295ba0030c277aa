// A picture repeated in place of random dots: it becomes the first strip, so the pass
// carries it across the whole stereogram.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/picture.h"

// The first strip (width x height dot values): the pattern scaled to the strip's width
// and repeated downwards. Colour numbers are taken as they are; greys and colours
// become the nearest colour the current screen shows.
std::vector<uint8_t> patternDots(const Picture& pattern, int width, int height);
