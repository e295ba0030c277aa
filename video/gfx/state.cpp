// The library state: viewport, colour, write mode and current position.
#include "video/gfx/state.h"

#include <cstring>

#include "video/gfx/raster.h"

namespace gfx {

namespace detail {

// The object is built on the first call, so code that runs during static initialisation can use it
// too.
State& state() {
    static State s;
    return s;
}

void report(int code) { state().result = code; }

bool ready() {
    if (state().active) return true;
    report(grNoInitGraph);
    return false;
}

// With a 640 x 480 mode and clipping off, this is 0, 0 to 639, 479 whatever the viewport.
Rect clip_rect() {
    const State& s = state();
    Rect r{0, 0, s.mode.width - 1, s.mode.height - 1};
    if (s.clip) {
        r.left = std::max(r.left, s.viewport.left);
        r.top = std::max(r.top, s.viewport.top);
        r.right = std::min(r.right, s.viewport.right);
        r.bottom = std::min(r.bottom, s.viewport.bottom);
    }
    return r;
}

}  // namespace detail

using detail::state;

// Reading clears the code, so a second call gives grOk unless another error came in between.
int graphresult() {
    int r = state().result;
    state().result = grOk;
    return r;
}

// These three test active directly instead of calling ready(), so asking outside graphics gives 0
// without recording an error.
int getmaxx() { return state().active ? state().mode.width - 1 : 0; }
int getmaxy() { return state().active ? state().mode.height - 1 : 0; }
int getmaxcolor() { return state().active ? state().mode.colors - 1 : 0; }

void setviewport(int left, int top, int right, int bottom, int clip) {
    if (!detail::ready()) return;
    auto& s = state();
    // The edges are inclusive, so 639 is the largest right edge at width 640. A rejected call
    // leaves the old viewport in place.
    if (left < 0 || top < 0 || right >= s.mode.width || bottom >= s.mode.height || left > right || top > bottom) {
        detail::report(grError);
        return;
    }
    s.viewport = {left, top, right, bottom};
    s.clip = clip != 0;
    // The position is relative to the viewport, so it returns to the new origin.
    s.cp_x = s.cp_y = 0;
}

void clearviewport() {
    if (!detail::ready()) return;
    auto& s = state();
    const detail::Rect screen{0, 0, s.mode.width - 1, s.mode.height - 1};
    for (int y = s.viewport.top; y <= s.viewport.bottom; ++y) detail::solid_span(screen, y, s.viewport.left, s.viewport.right, 0);
    s.cp_x = s.cp_y = 0;
    vga::touch();
}

// Clears one byte per pixel over the whole screen; the viewport itself stays as set.
void cleardevice() {
    if (!detail::ready()) return;
    auto& s = state();
    std::memset(vga::pixels(), 0, static_cast<std::size_t>(s.mode.width) * static_cast<std::size_t>(s.mode.height));
    s.cp_x = s.cp_y = 0;
    vga::touch();
}

// Works without a graphics mode, but a successful initgraph goes back to COPY_PUT.
void setwritemode(int mode) {
    if (mode != COPY_PUT && mode != XOR_PUT) {
        detail::report(grError);
        return;
    }
    state().write_mode = mode;
}

// Before initgraph the value is kept unmasked, and a successful initgraph then replaces it with
// the mode's highest colour.
void setcolor(int color) { state().color = state().active ? (color & detail::max_color()) : color; }
int getcolor() { return state().color; }

// Any position is accepted, even outside the viewport; clipping applies only when something is
// drawn.
void moveto(int x, int y) {
    state().cp_x = x;
    state().cp_y = y;
}
int getx() { return state().cp_x; }
int gety() { return state().cp_y; }

}  // namespace gfx
