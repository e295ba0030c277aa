// captureScreen, displayBuffer and writePcxRow. The virtual PC's video memory holds one
// colour number a byte, so the pixels are read and written directly, straight into and
// out of the caller's buffer; what each screen memory layout stores of a pixel, and
// how it shows a monochrome picture, is a row of the layout table.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/packing.h"
#include "platform/vga/vga.h"

namespace {

struct Layout {
    uint8_t pixelBits;         // the bits of a colour number the layout stores
    uint8_t monochromeColour;  // what an odd value shows as in monochrome
};

enum LayoutIndex { planar_layout, cga4_layout, one_bit_layout };

constexpr std::array<Layout, 3> layouts = {{
    // bits stored, monochrome colour of odd values
    {0x0F, 15},  // planar (EGA, VGA): four planes
    {0x03, 3},   // CGA four-colour: two bits a pixel
    {0x01, 1},   // CGA two-colour and Hercules: one bit a pixel
}};
static_assert(layouts.size() == 3);

// BIOS modes 4 and 5 are CGA four-colour, 6 CGA two-colour, -1 Hercules; every other
// mode is planar.
LayoutIndex currentLayout() {
    const int mode = vga::geometry().bios_mode;
    if (mode == 4 || mode == 5) return cga4_layout;
    if (mode == 6 || mode == -1) return one_bit_layout;
    return planar_layout;
}

// Each byte's eight bits spread over eight bytes, bit 7 into the first: one pixel a
// byte, as the planes of a PCX row are laid onto the screen.
constexpr std::array<uint64_t, 256> spreadBits = [] {
    std::array<uint64_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned m = 0; m < 8; ++m) t[v] |= static_cast<uint64_t>(v >> (7 - m) & 1) << (8 * m);
    return t;
}();
static_assert(std::endian::native == std::endian::little, "byte m of a spread is the word's bits 8m..8m+7");

uint8_t* screenRow(int x, int y) {
    return vga::pixels() + static_cast<uint32_t>(y) * static_cast<uint32_t>(vga::geometry().width) + x;
}

}  // namespace

void captureScreen(int x0, int y0, int x1, int y1, uint8_t* buffer) {
    const uint8_t bits = layouts[currentLayout()].pixelBits;
    const auto pairs = static_cast<unsigned>(x1 - x0) / 2;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* px = screenRow(x0, y);
        uint8_t* out = buffer + static_cast<uint32_t>(y - y0) * pairs;
        for (unsigned k = 0; k < pairs; ++k)
            out[k] = static_cast<uint8_t>((px[2 * k] & bits) << 4 | (px[2 * k + 1] & bits));
    }
    setCaptureBuffer(buffer, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
}

void displayBuffer(int x0, int y0, int x1, int y1, uint8_t* buffer, bool monochrome) {
    const Layout& layout = layouts[currentLayout()];
    // A pixel shows (value AND keep) × scale: its stored bits, or bit 0 as 0 or the
    // monochrome colour.
    const uint8_t keep = monochrome ? 1 : layout.pixelBits;
    const uint8_t scale = monochrome ? layout.monochromeColour : 1;
    const auto pairs = static_cast<unsigned>(x1 - x0) / 2;
    for (int y = y0; y < y1; ++y) {
        uint8_t* px = screenRow(x0, y);
        const uint8_t* in = buffer + static_cast<uint32_t>(y - y0) * pairs;
        for (unsigned k = 0; k < pairs; ++k) {
            px[2 * k] = static_cast<uint8_t>((in[k] >> 4 & keep) * scale);
            px[2 * k + 1] = static_cast<uint8_t>((in[k] & keep) * scale);
        }
    }
    vga::touch();
}

void writePcxRow(const uint8_t* row, unsigned bytes, int y, int plane) {
    const LayoutIndex index = currentLayout();
    const auto width = static_cast<unsigned>(vga::geometry().width);
    const unsigned pixelsPerByte = index == cga4_layout ? 4 : 8;
    const unsigned count = std::min(bytes, width / pixelsPerByte);
    uint8_t* px = screenRow(0, y);
    if (index == cga4_layout) {
        // Four 2-bit pixels a byte, the first in bits 7-6.
        for (unsigned i = 0; i < count; ++i, px += 4)
            for (unsigned m = 0; m < 4; ++m) px[m] = static_cast<uint8_t>(row[i] >> (6 - 2 * m) & 3);
    } else if (index == one_bit_layout) {
        // Eight pixels a byte, the first in bit 7.
        for (unsigned i = 0; i < count; ++i, px += 8) std::memcpy(px, &spreadBits[row[i]], 8);
    } else if (plane >= 0 && plane < 4) {
        // The plane's bit of each pixel; the other planes keep theirs.
        const uint64_t keep = ~(0x0101010101010101ull << plane);
        for (unsigned i = 0; i < count; ++i, px += 8) {
            uint64_t eight;
            std::memcpy(&eight, px, 8);
            eight = (eight & keep) | spreadBits[row[i]] << plane;
            std::memcpy(px, &eight, 8);
        }
    }
    vga::touch();
}
