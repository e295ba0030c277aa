// Moving pixels between the screen, the 4-bit capture buffer and the 8-bit strip
// buffers (the bit packing of the bitmap writer is output/bit_packing.h).
//
// Capture buffer ("nibble buffer"): two pixels a byte, the left one in the high half,
// (x1 - x0) / 2 bytes a row, rows one after another; each value is a colour number.
#pragma once

#include <cstdint>

// Copies the screen region into the nibble buffer ((x1 - x0) * (y1 - y0) / 2 bytes)
// and records the buffer and its size for unpackStrip and packStrip. Each value is the
// pixel's colour number as the mode's screen memory holds it: 0 to 15 on the planar
// (EGA, VGA) layout, 0 to 3 on CGA four-colour, 0 or 1 on CGA two-colour and Hercules.
// x1 - x0 is even and the region lies on the screen.
void captureScreen(int x0, int y0, int x1, int y1, uint8_t* buffer);

// Writes the nibble buffer to the screen region; a value shows as far as the layout
// stores it (colour v, v AND 3, v AND 1). With `monochrome` every pixel shows by bit 0
// of its value alone: colour 0 or 15 on the planar layout, 0 or 3 on CGA four-colour
// (the one-bit layouts always show bit 0). The buffer is only read.
void displayBuffer(int x0, int y0, int x1, int y1, uint8_t* buffer, bool monochrome);

// Records the capture buffer that unpackStrip and packStrip work on (captureScreen
// does this for the buffer it fills).
void setCaptureBuffer(uint8_t* buffer, unsigned width, unsigned height);

// Strip k of the recorded capture buffer (pixels k * width .. k * width + width - 1 of
// every row) to and from a strip buffer of one byte per pixel. packStrip keeps only
// the low four bits of each byte. (k + 1) * width must not exceed the capture width.
void unpackStrip(uint8_t* strip, unsigned k, unsigned width);
void packStrip(const uint8_t* strip, unsigned k, unsigned width);

// One decoded PCX scan line of one plane (`bytes` bytes), as screen memory bytes of the
// layout of the mode in use, straight into screen row y. Only the bytes the screen row
// holds are copied: a longer line is cut, a shorter one leaves the rest of the row.
void writePcxRow(const uint8_t* row, unsigned bytes, int y, int plane);
