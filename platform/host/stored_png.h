// PNG files whose picture data is stored without compression: a writer that needs
// neither libpng nor zlib, for the build that runs in a web browser (where neither
// library exists) and for pictures of random dots, which do not compress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

struct PngLayout {
    int width = 0, height = 0;
    int bit_depth = 8;     // 1, 2, 4 or 8
    int colour_type = 0;   // 0 grey, 2 RGB, 3 palette
    std::vector<uint32_t> palette;  // 0xRRGGBB, colour type 3 only
};

// The whole file; `rows` holds each row packed to the bit depth (no filter byte),
// row after row, (width * bits a pixel + 7) / 8 bytes each.
std::vector<uint8_t> stored_png(const PngLayout& layout, const std::vector<uint8_t>& rows);

// The pieces, for files put together elsewhere: a chunk's CRC-32 (over its type and its
// data), the Adler-32 of a zlib stream's bytes, and `n` bytes as stored deflate blocks
// of at most 65535 bytes, the last of them marked last when `last` is set.
uint32_t png_crc(std::string_view type, const uint8_t* data, std::size_t n);
uint32_t adler32_of(const uint8_t* data, std::size_t n);
void stored_blocks(const uint8_t* raw, std::size_t n, bool last, std::vector<uint8_t>& out);

}  // namespace host
