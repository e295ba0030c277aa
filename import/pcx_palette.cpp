// The picture's palette on the screen, and the mode's colours back. A VGA shows the
// sixteen colour numbers through its colour registers, which take the file's colours
// almost exactly; an EGA has only its palette registers of two bits a component.
#include "import/pcx_import_state.h"
#include "platform/vga/vga.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

bool egaOrVgaDriver() {
    int driver = 0;
    current_mode(&driver, nullptr);
    return driver == gfx::EGA || driver == gfx::EGA64 || driver == gfx::VGA;
}

struct ComponentBits {
    uint8_t weak, strong;  // of the palette register
};
constexpr ComponentBits red_bits = {0x20, 0x04}, green_bits = {0x10, 0x02}, blue_bits = {0x08, 0x01};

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
    if (vga::geometry().hardware == vga::ColorHardware::vga) {
        // The registers hold the originals only until the first time; a second
        // application must not save the picture's colours over them.
        if (!import.dacChanged) {
            int i = 0;
            for (PcxRgb& saved : import.savedDac) saved = vga::dac(i++);
        }
        // Palette register i selects colour register i, which takes the file's colour i
        // at six bits a component.
        int i = 0;
        for (const PcxRgb& rgb : import.info.palette) {
            gfx::setpalette(i, i);
            vga::set_dac(i++, static_cast<uint8_t>(rgb[0] >> 2), static_cast<uint8_t>(rgb[1] >> 2), static_cast<uint8_t>(rgb[2] >> 2));
        }
        import.paletteUsed = 1;
        import.dacChanged = 1;
        return;
    }
    int i = 0;
    for (const PcxRgb& rgb : import.info.palette)
        gfx::setpalette(i++, egaComponent(rgb[0], red_bits) | egaComponent(rgb[1], green_bits) | egaComponent(rgb[2], blue_bits));
    import.paletteUsed = 1;
}

void restorePcxColourRegisters(const PcxImport& import) {
    int i = 0;
    for (const PcxRgb& saved : import.savedDac) vga::set_dac(i++, saved[0], saved[1], saved[2]);
    restore_palette();
}
