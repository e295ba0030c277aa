// Filled ellipses.
//
// The outline about (cx, cy) with radii rx, ry is the closed curve the midpoint rule
// traces: one-pixel steps, symmetric in both axes, a flat run on the pole rows rather
// than a lone pixel. Each row of it is one run of pixels per side; the fill style paints
// what lies between the two runs, so the fill meets the outline exactly. A thick outline
// is that curve widened by one pixel on each side. With a radius of 0 the ellipse is the
// line segment along the other radius. Outlines are solid: as with arcs, only the line
// thickness applies to them, not the line style.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "video/gfx/raster.h"

namespace gfx {

namespace {

using detail::Rect;
using detail::Wide;

// The outline's run on row y of the first quadrant (0 <= y <= ry): x from inner to outer.
struct Run {
    int64_t inner = -1, outer = -1;
};

void plot(std::vector<Run>& rows, int64_t x, int64_t y) {
    Run& r = rows[static_cast<std::size_t>(y)];
    if (r.outer < 0) {
        r.inner = r.outer = x;
        return;
    }
    r.inner = std::min(r.inner, x);
    r.outer = std::max(r.outer, x);
}

// The midpoint rule over the first quadrant, in integers (every decision term times 4).
std::vector<Run> quadrant_runs(int64_t rx, int64_t ry) {
    std::vector<Run> rows(static_cast<std::size_t>(ry) + 1);
    if (ry == 0) {
        rows[0] = {0, rx};
        return rows;
    }
    const Wide a2 = Wide(rx) * rx, b2 = Wide(ry) * ry;
    int64_t x = 0, y = ry;
    Wide dx = 0, dy = 2 * a2 * y;
    // Where the curve is flatter than 45 degrees: x moves on every step.
    Wide d = 4 * b2 - 4 * a2 * ry + a2;
    while (dx < dy) {
        plot(rows, x, y);
        ++x;
        dx += 2 * b2;
        if (d < 0) {
            d += 4 * (dx + b2);
        } else {
            --y;
            dy -= 2 * a2;
            d += 4 * (dx - dy + b2);
        }
    }
    // Where it is steeper: y moves on every step.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot(rows, x, y);
        --y;
        dy -= 2 * a2;
        if (d > 0) {
            d += 4 * (a2 - dy);
        } else {
            ++x;
            dx += 2 * b2;
            d += 4 * (dx - dy + a2);
        }
    }
    // A very flat ellipse leaves the steep part before x reaches rx: the curve still ends
    // at the end of its long axis.
    plot(rows, rx, 0);
    return rows;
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
    const std::vector<Run> rows = quadrant_runs(rx, ry);
    auto run_of = [&](int64_t row) { return rows[static_cast<std::size_t>(std::llabs(row))]; };

    // Fill first, then the outline, so that a thick outline lies on top of the fill.
    for (int64_t row = std::max(-ry, clip.top - cy); row <= std::min(ry, clip.bottom - cy); ++row) {
        const int64_t inside = run_of(row).inner - 1;
        if (inside >= 0) detail::fill_span(clip, cy + row, cx - inside, cx + inside);
    }
    for (int64_t row = std::max(-ry, clip.top - cy - grow); row <= std::min(ry, clip.bottom - cy + grow); ++row) {
        const Run r = run_of(row);
        for (int64_t t = -grow; t <= grow; ++t) {
            detail::solid_span(clip, cy + row + t, cx - r.outer - grow, cx - r.inner + grow, c);
            detail::solid_span(clip, cy + row + t, cx + r.inner - grow, cx + r.outer + grow, c);
        }
    }
    vga::touch();
}

}  // namespace gfx
