// Filled ellipses.
//
// The ellipse about (cx, cy) with radii rx, ry covers the pixels (cx + x, cy + y) with
// x² ry² + y² rx² <= rx² ry² (with a radius of 0, the line segment along the other
// radius). Its outline is the ring of covered pixels that have an uncovered neighbour
// above, below, left or right; the fill style paints the rest. A thick outline is that
// ring widened by one pixel on each side. Outlines are solid: as with arcs, only the
// line thickness applies to them, not the line style.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "video/gfx/raster.h"

namespace gfx {

namespace {

using detail::Rect;

int64_t isqrt(uint64_t v) {
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return static_cast<int64_t>(r);
}

// Half-width of row y (|y| <= ry): the largest x inside, or -1 outside the ellipse.
int64_t half_width(int64_t rx, int64_t ry, int64_t y) {
    if (y < -ry || y > ry) return -1;
    if (ry == 0) return rx;
    if (rx == 0) return 0;
    const auto rx2 = static_cast<uint64_t>(rx * rx), ry2 = static_cast<uint64_t>(ry * ry), y2 = static_cast<uint64_t>(y * y);
    return isqrt(static_cast<uint64_t>((detail::Wide(rx2) * (ry2 - y2)) / ry2));
}

}  // namespace

void fillellipse(int x, int y, int rx_in, int ry_in) {
    if (!detail::ready()) return;
    const auto& s = detail::state();
    const Rect clip = detail::clip_rect();
    const int64_t cx = int64_t{s.viewport.left} + x, cy = int64_t{s.viewport.top} + y;
    const int64_t rx = std::llabs(rx_in), ry = std::llabs(ry_in);
    const auto c = static_cast<uint8_t>(s.color);
    const int grow = s.thickness / 2;

    // Fill first, then the ring, so that a thick ring lies on top of the fill around it.
    for (int64_t row = std::max(-ry, clip.top - cy); row <= std::min(ry, clip.bottom - cy); ++row) {
        const int64_t inner = std::min({half_width(rx, ry, row) - 1, half_width(rx, ry, row - 1), half_width(rx, ry, row + 1)});
        if (inner >= 0) detail::fill_span(clip, cy + row, cx - inner, cx + inner);
    }
    for (int64_t row = std::max(-ry, clip.top - cy - grow); row <= std::min(ry, clip.bottom - cy + grow); ++row) {
        const int64_t w = half_width(rx, ry, row);
        const int64_t inner = std::min({w - 1, half_width(rx, ry, row - 1), half_width(rx, ry, row + 1)});
        // Ring pixels of this row: -w .. -(inner + 1) and inner + 1 .. w.
        const int64_t ring_in = std::max<int64_t>(inner + 1, 0);
        for (int64_t t = -grow; t <= grow; ++t) {
            detail::solid_span(clip, cy + row + t, cx - w - grow, cx - ring_in + grow, c);
            detail::solid_span(clip, cy + row + t, cx + ring_in - grow, cx + w + grow, c);
        }
    }
    vga::touch();
}

}  // namespace gfx
