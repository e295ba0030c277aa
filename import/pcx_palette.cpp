// The picture's palette on the screen, and the mode's colours back. A VGA shows the
// sixteen colour numbers through its colour registers, which take the file's colours
// almost exactly; an EGA has only its palette registers of two bits a component.
#include <array>

#include "import/pcx_import_state.h"
#include "platform/vga/vga.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr int palette_entries = 16;

bool egaOrVgaDriver() {
    int driver = 0;
    current_mode(&driver, nullptr);
    return driver == gfx::EGA || driver == gfx::EGA64 || driver == gfx::VGA;
}

struct ComponentBits {
    uint8_t weak, strong;
};
constexpr std::array<ComponentBits, 3> ega_bits = {{
    // weak bit, strong bit of the palette register
    {0x20, 0x04},  // red
    {0x10, 0x02},  // green
    {0x08, 0x01},  // blue
}};
static_assert(ega_bits.size() == 3);

// An 8-bit component as none, the weak, the strong or both bits of an EGA colour.
uint8_t egaComponent(uint8_t v, const ComponentBits& bits) {
    if (v < 64) return 0;
    if (v < 128) return bits.weak;
    if (v < 192) return bits.strong;
    return static_cast<uint8_t>(bits.weak | bits.strong);
}

}  // namespace

void applyPcxPalette(PcxImport& import) {
    if (!egaOrVgaDriver()) return;
    const auto& p = import.info.palette;
    if (vga::geometry().hardware == vga::ColorHardware::vga) {
        // The registers hold the originals only until the first time; a second
        // application must not save the picture's colours over them.
        if (!import.dacChanged)
            for (int i = 0; i < palette_entries; ++i) {
                const auto rgb = vga::dac(i);
                for (int k = 0; k < 3; ++k) import.savedDac[3 * i + k] = rgb[static_cast<std::size_t>(k)];
            }
        for (int i = 0; i < palette_entries; ++i) gfx::setpalette(i, i);
        for (int i = 0; i < palette_entries; ++i)
            vga::set_dac(i, static_cast<uint8_t>(p[3 * i] >> 2), static_cast<uint8_t>(p[3 * i + 1] >> 2),
                         static_cast<uint8_t>(p[3 * i + 2] >> 2));
        import.paletteUsed = 1;
        import.dacChanged = 1;
        return;
    }
    for (int i = 0; i < palette_entries; ++i) {
        uint8_t value = 0;
        for (int k = 0; k < 3; ++k)
            value = static_cast<uint8_t>(value | egaComponent(p[3 * i + k], ega_bits[static_cast<std::size_t>(k)]));
        gfx::setpalette(i, value);
    }
    import.paletteUsed = 1;
}

void restorePcxColourRegisters(const PcxImport& import) {
    for (int i = 0; i < palette_entries; ++i)
        vga::set_dac(i, import.savedDac[3 * i], import.savedDac[3 * i + 1], import.savedDac[3 * i + 2]);
    restore_palette();
}
