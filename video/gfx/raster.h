// Pixel, span and line rasterisation shared by the drawing modules (internal).
// Everything here works in screen coordinates, 64-bit so that no caller's coordinates
// can overflow, and never touches a pixel outside the clip rectangle it is given.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "video/gfx/state.h"

namespace gfx::detail {

__extension__ typedef __int128 Wide;

inline int64_t floor_div(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    return (n % d < 0) ? q - 1 : q;
}
inline Wide floor_div(Wide n, Wide d) {  // d > 0
    Wide q = n / d;
    return (n % d < 0) ? q - 1 : q;
}

inline bool inside(const Rect& r, int64_t x, int64_t y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

inline void plot(const Rect& clip, int64_t x, int64_t y, uint8_t c) {
    if (inside(clip, x, y)) vga::put_pixel(static_cast<int>(x), static_cast<int>(y), c);
}

// Pixels x0..x1 of row y in one colour / in the current fill style (pattern anchored to
// the screen: row y & 7, bit 7 >> (x & 7)). Both ends included; x0 > x1 draws nothing.
void solid_span(const Rect& clip, int64_t y, int64_t x0, int64_t x1, uint8_t c);
void fill_span(const Rect& clip, int64_t y, int64_t x0, int64_t x1);

struct Pen {
    uint16_t pattern = 0xFFFF;  // bit 15 first; one bit per step along the line
    int thickness = 1;          // 1 or 3 pixels across the line's main direction
};

// The line from (x1, y1) to (x2, y2), both ends included: one pixel per step along the
// longer axis, the other coordinate rounded to nearest with halves rounded up, measured
// from the end with the smaller main coordinate, so that a line covers the same pixels
// both ways round (its pattern still starts at (x1, y1)). Calls
// emit(x, y) for each pixel inside `clip`; steps outside are skipped, not walked.
template <class Emit>
void rasterize_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Pen& pen, const Rect& clip, Emit&& emit) {
    if (clip.right < clip.left || clip.bottom < clip.top) return;
    const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
    int64_t a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
    const bool reversed = a2 < a1;
    if (reversed) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int64_t n = a2 - a1, d = b2 - b1;
    const int64_t a_lo = x_major ? clip.left : clip.top, a_hi = x_major ? clip.right : clip.bottom;
    const int64_t b_lo = x_major ? clip.top : clip.left, b_hi = x_major ? clip.bottom : clip.right;
    const int half = pen.thickness / 2;
    if (std::max(b1, b2) + half < b_lo || std::min(b1, b2) - half > b_hi) return;
    const int64_t j0 = std::max<int64_t>(0, a_lo - a1), j1 = std::min<int64_t>(n, a_hi - a1);
    if (j0 > j1) return;

    // Minor coordinate at step j: b1 + floor((2 j d + n) / 2n), kept as quotient b and
    // remainder r so that each step costs one addition.
    int64_t b = b1, r = 0;
    if (n > 0) {
        Wide num = Wide(2) * j0 * d + n;
        Wide q = floor_div(num, Wide(2) * n);
        b = b1 + static_cast<int64_t>(q);
        r = static_cast<int64_t>(num - q * 2 * n);
    }
    for (int64_t j = j0; j <= j1; ++j) {
        const int64_t i = reversed ? n - j : j;
        if (pen.pattern & (0x8000u >> (i & 15))) {
            for (int t = -half; t <= half; ++t) {
                const int64_t m = b + t;
                if (m < b_lo || m > b_hi) continue;
                if (x_major)
                    emit(a1 + j, m);
                else
                    emit(m, a1 + j);
            }
        }
        if (n > 0) {
            r += 2 * d;
            if (r >= 2 * n) {
                r -= 2 * n;
                ++b;
            } else if (r < 0) {
                r += 2 * n;
                --b;
            }
        }
    }
}

// The current line settings as a pen.
Pen current_pen();

// A chain of lines through `count` points (x, y pairs, viewport coordinates), closed
// back to the first point when `closed`, in the current colour, line style, thickness
// and write mode. In XOR mode every pixel is changed once, even where lines meet.
void draw_polyline(const int* points, int count, bool closed);

}  // namespace gfx::detail
