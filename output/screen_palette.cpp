/*
 * Masks a colour number to the mode's bits, then expands its palette register's bit pairs into
 * light.
 */
#include "output/screen_palette.h"

#include "platform/vga/vga.h"

namespace {

uint8_t component(uint8_t value, int strongBit, int weakBit) {
    return static_cast<uint8_t>(((value >> strongBit) & 1 ? 0xAA : 0) + ((value >> weakBit) & 1 ? 0x55 : 0));
}

}  // namespace

// For example, 0x14 gives red 0xAA, green 0x55 and blue 0.
ScreenColour registerColour(uint8_t value) {
    return {component(value, 2, 5), component(value, 1, 4), component(value, 0, 3)};
}

// A colour count outside 1 to 15 gives the full mask 15.
uint8_t shownColourBits() {
    const int colours = vga::geometry().colors;
    return static_cast<uint8_t>(colours > 0 && colours < 16 ? colours - 1 : 15);
}

ScreenColour shownColour(int colour) { return registerColour(vga::palette_register(colour & shownColourBits())); }
