// Palettes. On EGA and VGA colour hardware a palette entry is the value of a palette
// register (a 6-bit rgbRGB colour, or on VGA the DAC entry it selects). On CGA and
// Hercules hardware an entry is one of the 16 standard colour numbers instead.
#include <algorithm>
#include <array>

#include "video/gfx/state.h"

namespace gfx {

namespace {

using detail::state;

// Palette register value of each of the 16 standard colours.
constexpr std::array<uint8_t, 16> standard = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The four CGA palettes of the 320 x 200 modes (by driver mode), as standard colours:
// background, then colours 1 to 3.
constexpr std::array<int8_t, 4> cga_palettes[] = {
    {0, 10, 12, 14},  // light green, light red, yellow
    {0, 11, 13, 15},  // light cyan, light magenta, white
    {0, 2, 4, 6},     // green, red, brown
    {0, 3, 5, 7},     // cyan, magenta, light grey
};
static_assert(std::size(cga_palettes) == 4);

bool colour_numbers() {
    auto hw = state().mode.hardware;
    return hw != vga::ColorHardware::ega && hw != vga::ColorHardware::vga;
}

void set_entry(int index, int value) {
    uint8_t reg = colour_numbers() ? standard[static_cast<std::size_t>(value & 15)] : static_cast<uint8_t>(value & 0x3F);
    vga::set_palette_register(index, reg);
}

int entry(int index) {
    const uint8_t reg = vga::palette_register(index);
    if (!colour_numbers()) return reg;
    auto it = std::find(standard.begin(), standard.end(), reg);
    return it == standard.end() ? reg : static_cast<int>(it - standard.begin());
}

}  // namespace

namespace detail {

void reset_palette() {
    const ModeInfo& m = state().mode;
    for (int i = 0; i < 16; ++i) vga::set_palette_register(i, standard[static_cast<std::size_t>(i)]);
    if (m.hardware == vga::ColorHardware::cga4) {
        const auto& p = cga_palettes[static_cast<std::size_t>(m.mode & 3)];
        for (int i = 0; i < 4; ++i) set_entry(i, p[static_cast<std::size_t>(i)]);
    } else if (m.colors == 2) {
        vga::set_palette_register(1, 63);
    } else if (m.colors == 4) {  // the 4-colour EGA mode: black, light cyan, light magenta, white
        vga::set_palette_register(1, 0x3B);
        vga::set_palette_register(2, 0x3D);
        vga::set_palette_register(3, 0x3F);
    }
}

}  // namespace detail

void getpalette(palettetype* palette) {
    if (palette == nullptr || !detail::ready()) return;
    const int size = state().mode.palette_size;
    palette->size = static_cast<uint8_t>(size);
    for (int i = 0; i < 16; ++i) palette->colors[i] = static_cast<int8_t>(i < size ? entry(i) : 0);
}

void setallpalette(const palettetype* palette) {
    if (palette == nullptr || !detail::ready()) return;
    const int size = std::min<int>(palette->size, state().mode.palette_size);
    for (int i = 0; i < size; ++i)
        if (palette->colors[i] != -1) set_entry(i, palette->colors[i]);
}

void setpalette(int index, int color) {
    if (!detail::ready()) return;
    if (index < 0 || index >= state().mode.palette_size) {
        detail::report(grError);
        return;
    }
    set_entry(index, color);
}

}  // namespace gfx
