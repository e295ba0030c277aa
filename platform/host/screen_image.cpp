#include "platform/host/screen_image.h"

#include <array>
#include <bit>

#include "platform/mouse/mouse_driver.h"
#include "platform/vga/vga.h"

namespace host {
namespace {

// The pointer as a mouse driver draws it: the screen mask ANDs the colour number's
// bits, the pointer mask XORs them. In 320-wide modes a mask bit is half a pixel
// (the driver's coordinates are doubled across), so each pixel takes two mask bits:
// the left one for the upper half of its colour bits, the right one for the lower.
void draw_pointer(std::vector<uint8_t>& colors, int width, int height, int color_count) {
    int vx = 0, vy = 0, buttons = 0;
    mouse_driver::get_position(vx, vy, buttons);
    const auto& masks = mouse_driver::pointer_masks();
    const bool halves = width == 320;
    const auto all = static_cast<uint8_t>(color_count >= 2 ? color_count - 1 : 1);
    const int bits = std::popcount(all);
    const auto low = static_cast<uint8_t>(halves ? (1u << (bits / 2)) - 1 : all);
    const auto high = static_cast<uint8_t>(halves ? all & ~low : all);
    const int left = vx - mouse_driver::pointer_hot_x(), top = vy - mouse_driver::pointer_hot_y();
    for (int row = 0; row < 16; ++row) {
        int y = top + row;
        if (y < 0 || y >= height) continue;
        for (int bit = 0; bit < 16; ++bit) {
            int v = left + bit;
            if (v < 0) continue;
            int x = halves ? v / 2 : v;
            if (x >= width) continue;
            uint8_t part = halves ? ((v & 1) ? low : high) : all;
            bool keep = (masks[static_cast<std::size_t>(row)] >> (15 - bit)) & 1;
            bool flip = (masks[static_cast<std::size_t>(16 + row)] >> (15 - bit)) & 1;
            uint8_t& c = colors[static_cast<std::size_t>(y) * width + x];
            if (!keep) c = static_cast<uint8_t>(c & ~part);
            if (flip) c = static_cast<uint8_t>(c ^ part);
        }
    }
}

}  // namespace

ScreenImage compose_screen() {
    ScreenImage out;
    const vga::Geometry& g = vga::geometry();
    if (!vga::in_graphics() || g.width <= 0 || g.height <= 0) {
        render_text_screen(out);
        return out;
    }
    out.width = g.width;
    out.height = g.height;
    const std::size_t n = static_cast<std::size_t>(g.width) * g.height;
    std::vector<uint8_t> colors(vga::pixels(), vga::pixels() + n);
    if (mouse_driver::pointer_visible()) draw_pointer(colors, g.width, g.height, g.colors);
    std::array<uint32_t, 256> rgb{};
    for (int i = 0; i < 256; ++i) rgb[static_cast<std::size_t>(i)] = vga::rgb_of(static_cast<uint8_t>(i));
    out.rgb.resize(n);
    for (std::size_t i = 0; i < n; ++i) out.rgb[i] = rgb[colors[i]];
    return out;
}

}  // namespace host
