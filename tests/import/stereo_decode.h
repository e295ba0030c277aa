// Reading the depth back out of a stereogram on the screen: each run of eight pixels of
// one level has exactly one repeat distance s - L (L = -8 .. 8) at which all eight dots
// match the dots that far to the left, and L is the level.
#pragma once

#include <functional>
#include <map>
#include <vector>

namespace pcx_test {

struct DepthReading {
    int considered = 0;  // runs of eight pixels of one level
    int decoded = 0;     // of them, those with exactly one repeat distance
    int wrong = 0;       // decoded at another level than the picture's
    std::map<int, int> decodedAt;
};

inline DepthReading readDepth(const std::vector<int>& dots, int w, int h, int s, const std::function<int(int)>& levelAt) {
    DepthReading r;
    for (int y = 0; y < h; ++y)
        for (int x = 2 * s; x + 8 <= w; ++x) {
            const int at = y * w + x;
            bool uniform = true;
            for (int i = 1; i < 8 && uniform; ++i) uniform = levelAt(at + i) == levelAt(at);
            if (!uniform) continue;
            ++r.considered;
            int matches = 0, found = 0;
            for (int level = -8; level <= 8; ++level) {
                bool all = true;
                for (int i = 0; i < 8 && all; ++i)
                    all = dots[static_cast<std::size_t>(at + i)] == dots[static_cast<std::size_t>(at + i - (s - level))];
                if (all) ++matches, found = level;
            }
            if (matches != 1) continue;
            ++r.decoded;
            ++r.decodedAt[found];
            r.wrong += found != levelAt(at);
        }
    return r;
}

}  // namespace pcx_test
