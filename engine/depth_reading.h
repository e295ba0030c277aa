// Reading the depth back out of a finished stereogram. A run of dots at level L repeats
// the dots S - L * 2^q to its left (S the strip width, q the quantum shift), and with
// random dots at no other distance, so the one distance at which a whole run matches
// gives its level.
#pragma once

#include <climits>
#include <cstdint>

constexpr int no_level = INT_MIN;

// The level in lo .. hi at which all `window` dots of `row` from x on (low four bits
// of each byte) equal the dots that far to their left; no_level when no level or more
// than one matches. Distances reaching left of the row's start are not tried, nor
// windows past its end.
int readLevel(const uint8_t* row, int width, int x, int stripWidth, int quantumShift, int lo, int hi,
              int window = 8);
