// What a round outline must be, judged from the pixels alone: a closed curve (the inside
// is sealed off from the outside), symmetric about both axes, one pixel thin (no 2 x 2
// block), without a lone pixel (every pixel has two neighbours on the curve; only the ends
// of a three-pixel-thin ellipse's long axis are tips) or a spike (an axis end standing out
// of the curve), reaching out to exactly rx and ry. Gives "" when the outline holds, else what is wrong and where.
#pragma once

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace outline_check {

// pixel(x, y) is the colour at the offset (x, y) from the centre.
inline std::string fault(const std::function<int(int, int)>& pixel, int rx, int ry, int ring) {
    const int w = rx + 2, h = ry + 2;  // a margin of background around the box
    auto idx = [&](int x, int y) { return static_cast<std::size_t>((y + h) * (2 * w + 1) + (x + w)); };
    auto on = [&](int x, int y) { return pixel(x, y) == ring; };
    std::vector<char> outside(static_cast<std::size_t>((2 * w + 1) * (2 * h + 1)), 0);
    std::vector<std::pair<int, int>> todo = {{-w, -h}};
    outside[idx(-w, -h)] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < -w || nx > w || ny < -h || ny > h || outside[idx(nx, ny)] || on(nx, ny)) continue;
            outside[idx(nx, ny)] = 1;
            todo.emplace_back(nx, ny);
        }
    }
    std::ostringstream why;
    auto where = [&](int x, int y) -> std::ostringstream& {
        why << rx << " x " << ry << " at " << x << "," << y << ": ";
        return why;
    };
    if (outside[idx(0, 0)]) return where(0, 0) << "the outline is not closed", why.str();
    for (int y = -h; y <= h; ++y)
        for (int x = -w; x <= w; ++x) {
            if (pixel(x, y) != pixel(-x, y) || pixel(x, y) != pixel(x, -y))
                return where(x, y) << "not symmetric", why.str();
            if (!on(x, y)) continue;
            if (std::abs(x) > rx || std::abs(y) > ry) return where(x, y) << "beyond the radii", why.str();
            int neighbours = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) neighbours += (i || j) && on(x + i, y + j);
            const bool tip = (ry == 1 && y == 0 && std::abs(x) == rx) || (rx == 1 && x == 0 && std::abs(y) == ry);
            if (neighbours < (tip ? 1 : 2)) return where(x, y) << "a lone pixel", why.str();
            if (on(x + 1, y) && on(x, y + 1) && on(x + 1, y + 1)) return where(x, y) << "thicker than a pixel", why.str();
        }
    if (!on(0, -ry) || !on(-rx, 0)) return where(rx, ry) << "does not reach its radii", why.str();
    // A spike: the end of an axis narrower than the step of the curve beside it, as when a
    // lone pixel stands on a flat run (the curve bends outwards there instead of in).
    auto run = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (on(x + n * dx, y + n * dy)) ++n;
        return n;
    };
    int right = rx;
    while (!on(right, -ry + 1)) --right;
    if (2 * run(0, -ry, 1, 0) - 1 < run(right, -ry + 1, -1, 0)) return where(0, -ry) << "a spike", why.str();
    int bottom = ry;
    while (!on(-rx + 1, bottom)) --bottom;
    if (2 * run(-rx, 0, 0, 1) - 1 < run(-rx + 1, bottom, 0, -1)) return where(-rx, 0) << "a spike", why.str();
    return "";
}

}  // namespace outline_check
