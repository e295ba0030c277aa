// PNG files of finished pictures, through libpng, into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/byte_sink.h"

// Colour numbers with their colours (0xRRGGBB, at most 256), stored without
// compression: random dots of every colour do not compress. The file goes to `sink`
// as it is made; false when libpng failed (the sink may have had part of it).
bool indexedPng(int width, int height, const uint8_t* pixels, const std::vector<uint32_t>& palette,
                const ByteSink& sink);
// 8-bit grey, or one bit a pixel (nonzero is white, stored without compression) when
// `oneBit`.
bool greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit, const ByteSink& sink);
// The same into memory; empty when libpng failed.
std::vector<uint8_t> greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit);
