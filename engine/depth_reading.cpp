/*
 * Tries each level in turn, comparing a run of dots with the run at that level's distance, and
 * gives up at a second match.
 */
#include "engine/depth_reading.h"

int readLevel(const uint8_t* row, int width, int x, int stripWidth, int quantumShift, int lo, int hi, int window) {
    if (x < 0 || window < 1 || x + window > width) return no_level;
    int found = no_level;
    for (int level = lo; level <= hi; ++level) {
        // With stripWidth 80 and quantumShift 1, level 3 gives 80 - 6 = 74.
        const int distance = stripWidth - level * (1 << quantumShift);
        if (distance <= 0 || x - distance < 0) continue;
        bool all = true;
        for (int i = 0; i < window && all; ++i) all = ((row[x + i] ^ row[x + i - distance]) & 0x0F) == 0;
        if (!all) continue;
        if (found != no_level) return no_level;  // two distances fit: the run tells nothing
        found = level;
    }
    return found;
}
