// Where the toolkit's layout rules put a window: column widths and heights in, the
// centred rectangle out, on a screen of W x H pixels in the 8 x 8 dialog font.
#pragma once

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace window_rects {

struct Layout {
    int W, H;
    int gx() const { return (16 * W + 640) / 1280; }
    int gy() const { return (16 * H + 480) / 960; }
    static int label(const char* text) { return 8 * static_cast<int>(std::strlen(text)); }
    static int button(const char* text) { return label(text) + 16; }
    int rowH() const { return (16 * H + 480) / 960 / 2 + 8 + (H <= 200 ? 1 : 0); }
    int scaleY(int n) const { return (n * H + 480) / 960; }
};

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A column of controls of the given heights: each is followed by the vertical gap.
inline int columnHeight(const Layout& l, const std::vector<int>& heights) {
    int h = 0;
    for (int c : heights) h += c + l.gy();
    return h;
}

// Width and height from column widths and heights, as the layout places columns.
inline Rect centred(const Layout& l, const std::vector<std::pair<int, int>>& columns, int titles, int titleWidth) {
    int x = l.gx(), deepest = 0;
    const int top = l.gy() + titles * (8 + l.gy());
    for (auto [width, height] : columns) {
        deepest = std::max(deepest, top + height);
        x += width + l.gx();
    }
    const int w = std::max(x + l.gx(), std::max(2 * l.gx(), titleWidth) + l.gx());
    const int h = deepest + l.gy();
    return {(l.W - w) / 2, (l.H - h) / 2, w, h};
}

}  // namespace window_rects
