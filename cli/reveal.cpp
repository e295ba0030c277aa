/*
 * Turns the repeats in a stereogram's dots back into depth levels and draws them as grey.
 * revealPng chooses the range of levels to search, revealLevels unpacks the dots row by row, and
 * revealRow settles each pixel through levelAt. A row must be worked from left to right, because
 * each pixel may fall back on the level just found to its left. Rows do not depend on each other.
 */
#include "cli/reveal.h"

#include <algorithm>

#include "cli/png_write.h"
#include "engine/depth_reading.h"

namespace {

// A run of eight dots at one level tells it for certain; on a slope the level changes
// every few pixels, so shorter runs are tried next, and last the level nearest to the
// one on the left among those that fit two dots. Where nothing fits (dots that no
// earlier dot reaches), the level on the left goes on.
int levelAt(const uint8_t* row, int width, int x, int stripWidth, int q, int lo, int hi, int left) {
    for (int window : {8, 4}) {
        int level = readLevel(row, width, x, stripWidth, q, lo, hi, window);
        // The second try takes the run that ends at x, so a pixel just before a change of level
        // can still be told from the dots on its left.
        if (level == no_level) level = readLevel(row, width, x - window + 1, stripWidth, q, lo, hi, window);
        if (level != no_level) return level;
    }
    // Works outwards from the left level: from 5 it tries 5, 4, 6, 3, 7, so of two equally near
    // levels the lower wins.
    for (int step = 0; step <= hi - lo; ++step)
        for (int level : {left - step, left + step})
            if (level >= lo && level <= hi && readLevel(row, width, x, stripWidth, q, level, level, 2) != no_level)
                return level;
    return left;
}

}  // namespace

std::vector<int> revealLevels(const std::vector<uint8_t>& dots, int width, int height, int stripWidth,
                              int quantumShift, int lo, int hi) {
    std::vector<int> levels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<uint8_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The even pixel is the high half: 0xA3 gives 10, then 3. The half is chosen by x
            // alone, so the width must be even for each row to start on a whole byte.
            const uint8_t b = dots[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) / 2];
            row[static_cast<std::size_t>(x)] = x % 2 ? b & 0x0F : b >> 4;
        }
        revealRow(row.data(), width, stripWidth, quantumShift, lo, hi, levels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    }
    return levels;
}

void revealRow(const uint8_t* row, int width, int stripWidth, int quantumShift, int lo, int hi, int* out) {
    // The first strip has no earlier strip to be compared with. The minimum keeps the writes
    // inside a row narrower than a strip.
    for (int x = 0; x < std::min(stripWidth, width); ++x) out[x] = 0;
    for (int x = stripWidth; x < width; ++x) out[x] = levelAt(row, width, x, stripWidth, quantumShift, lo, hi, out[x - 1]);
}

std::vector<uint8_t> revealPng(const std::vector<uint8_t>& dots, const Canvas& c, int quantumShift, bool depthMap,
                               int count, const ConversionSettings& s) {
    // A strip of 128 with a shift of 2 gives limit 31, so a level picture is searched from -30 to
    // 30.
    const int limit = (c.stripWidth >> quantumShift) - 1;
    int lo = -(limit - 1), hi = limit - 1;
    if (depthMap) {
        // Crossed eyes turn the sign of the separation: 16 levels lie in -15 to 0 instead of 0 to
        // 15.
        lo = s.crossEyed ? -(count - 1) : 0;
        hi = s.crossEyed ? 0 : count - 1;
    }
    const std::vector<int> levels = revealLevels(dots, c.width, c.height, c.stripWidth, quantumShift, lo, hi);
    std::vector<uint8_t> grey(static_cast<std::size_t>(c.outputWidth) * static_cast<std::size_t>(c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.outputWidth; ++x) {
            // The levels are spaced by the canvas width but the output by outputWidth, which must
            // not be larger; columns beyond it are left out.
            const int level = levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)];
            int v = 0;
            if (depthMap) {
                const int near = s.crossEyed ? -level : level;
                // Rounded to the nearest: near 5 of 16 levels gives (1275 + 7) / 15 = 85. A single
                // level would divide by zero, so it is 0 before any inversion.
                v = count > 1 ? (near * 255 + (count - 1) / 2) / (count - 1) : 0;
                if (s.invert) v = 255 - v;
            } else {
                // From -30 to 30, level 0 gives (7650 + 30) / 60 = 128, the middle grey.
                v = hi > lo ? ((level - lo) * 255 + (hi - lo) / 2) / (hi - lo) : 0;
            }
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.outputWidth) + static_cast<std::size_t>(x)] = static_cast<uint8_t>(v);
        }
    return greyPng(c.outputWidth, c.height, grey, false);
}
