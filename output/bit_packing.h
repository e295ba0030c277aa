// The bit packing of the bitmap writer: the low bits of pixel bytes into packed bytes,
// one plane after another, and the rotation that gives the pixel bytes back.
#pragma once

#include <cstdint>

// Packs the lowest `bits` (1 to 4) bits of each of n pixel bytes into `out`, each
// pixel's bit 0 first, the first bit of a byte in bit 7, and leaves every pixel byte
// rotated right by `bits`. A trailing partial byte is not stored. Returns the number
// of bytes stored.
unsigned extractBits(uint8_t* out, uint8_t* in, unsigned n, unsigned bits);

// Rotates each of n bytes left by `bits` (1 to 7); 8 leaves them alone.
void rotateBits(uint8_t* buffer, unsigned n, unsigned bits);
