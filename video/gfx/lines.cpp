// Pixels and lines: putpixel, getpixel, line, lineto, rectangle, drawpoly.
#include <algorithm>
#include <vector>

#include "video/gfx/raster.h"

namespace gfx {

namespace {

using detail::Rect;
using detail::state;

// Draws one line in screen coordinates with the current pen, colour and write mode.
void stroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Rect& clip) {
    const auto c = static_cast<uint8_t>(state().color);
    const detail::Pen pen = detail::current_pen();
    const int width = state().mode.width;
    uint8_t* frame = vga::pixels();
    // rasterize_line emits a pixel at most once per line, so in XOR mode drawing the same line
    // again restores the screen.
    if (state().write_mode == XOR_PUT)
        detail::rasterize_line(x1, y1, x2, y2, pen, clip, [&](int64_t x, int64_t y) { frame[y * width + x] ^= c; });
    else
        detail::rasterize_line(x1, y1, x2, y2, pen, clip, [&](int64_t x, int64_t y) { frame[y * width + x] = c; });
}

}  // namespace

namespace detail {

// Does not call vga::touch(); the public functions do so after it returns. The array must hold 2 *
// count values.
void draw_polyline(const int* points, int count, bool closed) {
    if (points == nullptr || count <= 0) return;
    const State& s = state();
    const Rect clip = clip_rect();
    const int64_t ox = s.viewport.left, oy = s.viewport.top;
    auto x_of = [&](int i) { return ox + points[2 * i]; };
    auto y_of = [&](int i) { return oy + points[2 * i + 1]; };
    // Four points make 4 segments when closed and 3 when open. A single point becomes a line from
    // itself to itself, which draws a dot.
    const int segments = count == 1 ? 1 : (closed ? count : count - 1);
    auto end_of = [&](int i) { return (i + 1) % count; };
    if (s.write_mode != XOR_PUT) {
        for (int i = 0; i < segments; ++i) stroke(x_of(i), y_of(i), x_of(end_of(i)), y_of(end_of(i)), clip);
        return;
    }
    // XOR: gather the pixels first, so that a pixel shared by two lines flips once.
    std::vector<int64_t> hit;
    // The pen's pattern starts afresh on each segment, so dashes do not run on round a corner.
    const Pen pen = current_pen();
    const int64_t width = s.mode.width;
    for (int i = 0; i < segments; ++i)
        rasterize_line(x_of(i), y_of(i), x_of(end_of(i)), y_of(end_of(i)), pen, clip,
                       [&](int64_t x, int64_t y) { hit.push_back(y * width + x); });
    // std::unique drops only neighbouring duplicates, hence the sort. A thin solid outline of 3 x
    // 3 pixels gathers 12 hits for 8 pixels; without this step the corners would flip twice and
    // vanish.
    std::sort(hit.begin(), hit.end());
    hit.erase(std::unique(hit.begin(), hit.end()), hit.end());
    const auto c = static_cast<uint8_t>(s.color);
    uint8_t* frame = vga::pixels();
    for (int64_t at : hit) frame[at] ^= c;
}

}  // namespace detail

// The colour wraps to the mode's range, so 17 becomes 1 with 16 colours. The write mode is not
// applied.
void putpixel(int x, int y, int color) {
    if (!detail::ready()) return;
    const auto& s = state();
    detail::plot(detail::clip_rect(), int64_t{s.viewport.left} + x, int64_t{s.viewport.top} + y,
                 static_cast<uint8_t>(color & detail::max_color()));
    vga::touch();
}

// Limited by the screen, not by the viewport, so pixels outside a clipping viewport can be read
// too. Off the screen the answer is 0.
int getpixel(int x, int y) {
    if (!detail::ready()) return 0;
    const auto& s = state();
    const int64_t sx = int64_t{s.viewport.left} + x, sy = int64_t{s.viewport.top} + y;
    if (sx < 0 || sy < 0 || sx >= s.mode.width || sy >= s.mode.height) return 0;
    return vga::get_pixel(static_cast<int>(sx), static_cast<int>(sy));
}

void line(int x1, int y1, int x2, int y2) {
    if (!detail::ready()) return;
    const auto& s = state();
    const int64_t ox = s.viewport.left, oy = s.viewport.top;
    stroke(ox + x1, oy + y1, ox + x2, oy + y2, detail::clip_rect());
    vga::touch();
}

// The line must be drawn before moveto() replaces its starting point. The position moves to (x, y)
// even when clipping hides that point.
void lineto(int x, int y) {
    if (!detail::ready()) return;
    line(state().cp_x, state().cp_y, x, y);
    moveto(x, y);
}

// One closed polyline instead of four line() calls, so that in XOR mode each corner flips once.
void rectangle(int left, int top, int right, int bottom) {
    if (!detail::ready()) return;
    const int corners[] = {left, top, right, top, right, bottom, left, bottom};
    detail::draw_polyline(corners, 4, true);
    vga::touch();
}

// The chain stays open unless the caller repeats the first point at the end.
void drawpoly(int count, const int* points) {
    if (!detail::ready()) return;
    detail::draw_polyline(points, count, false);
    vga::touch();
}

}  // namespace gfx
