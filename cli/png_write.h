// PNG files of finished pictures, through libpng, into memory.
#pragma once

#include <cstdint>
#include <vector>

// Colour numbers with their colours (0xRRGGBB, at most 256), stored without
// compression: random dots of every colour do not compress.
std::vector<uint8_t> indexedPng(int width, int height, const uint8_t* pixels,
                                const std::vector<uint32_t>& palette);
// 8-bit grey, or one bit a pixel (nonzero is white, stored without compression) when
// `oneBit`.
std::vector<uint8_t> greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit);
