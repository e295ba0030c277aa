// unpackStrip and packStrip, on the recorded capture buffer.
#include "engine/packing.h"

namespace {

// Moves one strip between the recorded capture buffer and a buffer of one byte per pixel.
// setCaptureBuffer must run first, since unpackStrip and packStrip both work through the pointer
// and sizes it stores; the buffer is not freed here.
uint8_t* captureBuffer = nullptr;
unsigned captureWidth = 0;   // pixels a row
unsigned captureHeight = 0;  // rows

}  // namespace

void setCaptureBuffer(uint8_t* buffer, unsigned width, unsigned height) {
    captureBuffer = buffer;
    captureWidth = width;
    captureHeight = height;
}

void unpackStrip(uint8_t* strip, unsigned k, unsigned width) {
    const unsigned half = width / 2;
    // Two pixels share a byte: strip 3 of width 40 starts 3 * 40 >> 1 = 60 bytes into each row.
    const uint8_t* src = captureBuffer + (static_cast<uint32_t>(k) * width >> 1);
    for (unsigned y = 0; y < captureHeight; ++y, src += captureWidth / 2, strip += width) {
        for (unsigned j = 0; j < half; ++j) {
            strip[2 * j] = static_cast<uint8_t>(src[j] >> 4);
            strip[2 * j + 1] = static_cast<uint8_t>(src[j] & 0x0F);
        }
    }
}

void packStrip(const uint8_t* strip, unsigned k, unsigned width) {
    const unsigned half = width / 2;
    uint8_t* dst = captureBuffer + (static_cast<uint32_t>(k) * width >> 1);
    for (unsigned y = 0; y < captureHeight; ++y, dst += captureWidth / 2, strip += width) {
        for (unsigned j = 0; j < half; ++j)
            dst[j] = static_cast<uint8_t>((strip[2 * j] & 0x0F) << 4 | (strip[2 * j + 1] & 0x0F));
    }
}
