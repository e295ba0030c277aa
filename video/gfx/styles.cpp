// Line and fill styles.
#include <array>
#include <cstdint>

#include "video/gfx/raster.h"

namespace gfx {

namespace {

// Pattern of each line style, bit 15 first: SOLID, DOTTED, CENTER, DASHED.
constexpr uint16_t line_patterns[] = {0xFFFF, 0xCCCC, 0xFF18, 0xF8F8};
// USERBIT_LINE is the first style without a row here, so setlinestyle has to take that pattern
// from its caller and never index the table with it.
static_assert(std::size(line_patterns) == USERBIT_LINE);

// Rows of each predefined fill style, top to bottom, bit 7 the left pixel:
// EMPTY, SOLID, LINE, LTSLASH, SLASH, BKSLASH, LTBKSLASH, HATCH, XHATCH, INTERLEAVE,
// WIDE_DOT, CLOSE_DOT.
constexpr std::array<uint8_t, 8> fill_patterns[] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}, {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99},
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};
static_assert(std::size(fill_patterns) == USER_FILL);

// Using max_color() as a mask wraps a large color instead of rejecting it: with a maximum of 15,
// color 17 becomes 1. While the state is not active the color is stored as given.
int fit_color(int color) { return detail::state().active ? (color & detail::max_color()) : color; }

}  // namespace

void setlinestyle(int style, unsigned pattern, int thickness) {
    // A rejected call leaves the whole previous line style in place, because nothing is stored
    // before this test passes.
    if (style < SOLID_LINE || style > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        detail::report(grError);
        return;
    }
    auto& s = detail::state();
    s.line_style = style;
    s.line_pattern = style == USERBIT_LINE ? static_cast<uint16_t>(pattern) : line_patterns[style];
    s.thickness = thickness;
}

void setfillstyle(int pattern, int color) {
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        detail::report(grError);
        return;
    }
    auto& s = detail::state();
    s.fill_style = pattern;
    s.fill_color = fit_color(color);
    // USER_FILL is one past the last table row, so it brings back the rows last stored by
    // setfillpattern.
    s.fill_pattern = pattern == USER_FILL ? s.user_pattern : fill_patterns[pattern];
}

void setfillpattern(const char* pattern8, int color) {
    if (pattern8 == nullptr) {
        detail::report(grError);
        return;
    }
    auto& s = detail::state();
    // Exactly eight bytes are read and a zero byte is a blank row, not an end mark. The cast keeps
    // the bits where char is signed: -86 becomes 0xAA.
    for (std::size_t i = 0; i < 8; ++i) s.user_pattern[i] = static_cast<uint8_t>(pattern8[i]);
    s.fill_style = USER_FILL;
    s.fill_color = fit_color(color);
    s.fill_pattern = s.user_pattern;
}

namespace detail {

Pen current_pen() { return {state().line_pattern, state().thickness}; }

// Both ends are inclusive. With clip.left 0, a span from -5 to 3 writes the four pixels 0 to 3; a
// span wholly outside the clip writes nothing.
void solid_span(const Rect& clip, int64_t y, int64_t x0, int64_t x1, uint8_t c) {
    if (y < clip.top || y > clip.bottom) return;
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    if (x0 > x1) return;
    uint8_t* row = vga::pixels() + y * state().mode.width;
    std::fill(row + x0, row + x1 + 1, c);
}

// The pattern is anchored to the screen, not to the shape, so neighbouring fills join without a
// seam.
void fill_span(const Rect& clip, int64_t y, int64_t x0, int64_t x1) {
    const State& s = state();
    const uint8_t bits = s.fill_pattern[static_cast<std::size_t>(y & 7)];
    const auto c = static_cast<uint8_t>(s.fill_color);
    if (bits == 0xFF || bits == 0x00) {
        solid_span(clip, y, x0, x1, bits ? c : 0);
        return;
    }
    if (y < clip.top || y > clip.bottom) return;
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    uint8_t* row = vga::pixels() + y * s.mode.width;
    // Clear bits paint color 0 rather than leaving the pixel alone. For bits 0x88 and x = 12, x &
    // 7 is 4 and the mask 0x08, so the pixel gets the fill color.
    for (int64_t x = x0; x <= x1; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? c : 0;
}

}  // namespace detail

}  // namespace gfx
