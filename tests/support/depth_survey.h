// Reading the depth back out of a stereogram on the screen with the engine's decoder
// (engine/depth_reading.h): every run of eight pixels of one level in the picture, from
// the third strip on, is given to readLevel at the strip width s for the levels -8 .. 8.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/depth_reading.h"

struct DepthSurvey {
    int considered = 0;  // runs of eight pixels of one level
    int decoded = 0;     // of them, those with exactly one repeat distance
    int wrong = 0;       // decoded at another level than the picture's
    int unknown = 0;     // dots that are no colour number (0 .. 15)
    std::map<int, int> decodedAt;
};

// `dots` are the screen's colour numbers, `levelAt` the picture's level of a pixel.
template <class Dot>
DepthSurvey surveyDepth(const std::vector<Dot>& dots, int w, int h, int s, const std::function<int(int)>& levelAt) {
    DepthSurvey r;
    std::vector<uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int d = dots[static_cast<std::size_t>(y * w + x)];
            r.unknown += d < 0 || d > 15;
            row[static_cast<std::size_t>(x)] = static_cast<uint8_t>(d);
        }
        for (int x = 2 * s; x + 8 <= w; ++x) {
            const int at = y * w + x;
            bool uniform = true;
            for (int i = 1; i < 8 && uniform; ++i) uniform = levelAt(at + i) == levelAt(at);
            if (!uniform) continue;
            ++r.considered;
            const int found = readLevel(row.data(), w, x, s, 0, -8, 8);
            if (found == no_level) continue;
            ++r.decoded;
            ++r.decodedAt[found];
            r.wrong += found != levelAt(at);
        }
    }
    return r;
}
