// The glyphs of the console font the dialog font is made from, read straight from
// Debian's file (Lat15-VGA8.psf.gz), so that a glyph damaged on its way into the program
// does not pass as expected. Printable ASCII only; the font's own Unicode table finds them.
#pragma once

#include <array>
#include <cstdint>

// Rows top to bottom, bit 7 the leftmost pixel.
using ConsoleGlyph = std::array<uint8_t, 8>;
const ConsoleGlyph& console_glyph(char c);
