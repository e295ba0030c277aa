// The colours the screen shows for its colour numbers, for the file writers that carry
// a palette (PCX, TIFF).
#pragma once

#include <cstdint>

struct ScreenColour {
    uint8_t red, green, blue;  // 0, 0x55, 0xAA or 0xFF each
};

// A 6-bit rgbRGB palette register value as light: per component the strong bit gives
// 0xAA and the weak bit 0x55 (red bits 2 and 5, green 1 and 4, blue 0 and 3).
ScreenColour registerColour(uint8_t value);

// The bits of a colour number that the screen shows in the current mode: 1 on the
// two-colour modes, 3 on the four-colour ones, 15 on sixteen colours. The strips carry
// all four bits on every screen; each colour format keeps only these, so that nothing
// prints in a colour the user never saw.
uint8_t shownColourBits();

// The colour that colour number `colour` (0 to 15) shows in the current mode. A mode
// with fewer colour numbers than 16 shows a larger number as the one it wraps to, so
// every number gets the colour a pixel of that number has on the screen.
ScreenColour shownColour(int colour);
