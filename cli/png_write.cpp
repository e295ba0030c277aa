/*
 * Packs pixels held one to a byte into PNG rows of 1, 2, 4 or 8 bits and streams the file to a
 * sink through libpng. The public functions settle the bit depth and compression level, then
 * write() owns the libpng structures and buffers while encode() produces the file. A libpng error
 * jumps back into encode() and comes out as false, after which write() still frees everything.
 */
#include "cli/png_write.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>

namespace {

void toSink(png_structp png, png_bytep data, png_size_t n) { (*static_cast<const ByteSink*>(png_get_io_ptr(png)))(data, n); }
// Given explicitly because libpng would otherwise use its default flush, which takes the I/O
// pointer for a C FILE.
void flushNothing(png_structp) {}

struct Layout {
    int width, height, bitDepth, colourType;
    int compression;  // zlib level
};

// Rows are packed to the bit depth here; libpng only frames and compresses them.
bool encode(png_structp png, png_infop info, const Layout& l, const uint8_t* pixels,
            std::vector<png_color>& colours, const ByteSink& sink, std::vector<uint8_t>& row) {
    // The buffers come in by reference from write(), so a longjmp to here skips no destructors and
    // leaks nothing.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, const_cast<ByteSink*>(&sink), toSink, flushNothing);
    png_set_compression_level(png, l.compression);
    if (l.compression == Z_NO_COMPRESSION) {
        // Stored data is not searched for matches, so zlib's smallest memory level and window are
        // enough.
        png_set_compression_mem_level(png, 1);
        png_set_compression_window_bits(png, 8);
    }
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(l.width), static_cast<png_uint_32>(l.height), l.bitDepth, l.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (l.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    const int perByte = 8 / l.bitDepth;
    // Rounded up to whole bytes: 9 pixels at one bit need (9 + 7) / 8 = 2 bytes.
    row.assign(static_cast<std::size_t>((l.width + perByte - 1) / perByte), 0);
    for (int y = 0; y < l.height; ++y) {
        const uint8_t* p = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(l.width);
        if (l.bitDepth == 8) {
            std::copy_n(p, l.width, row.begin());
        } else if (l.bitDepth == 4) {
            const std::size_t pairs = static_cast<std::size_t>(l.width) / 2;
            uint8_t* __restrict__ packed = row.data();
            // The left pixel goes into the high half, as PNG orders it: 3 then 10 packs to 0x3A.
            for (std::size_t i = 0; i < pairs; ++i) packed[i] = static_cast<uint8_t>((p[2 * i] & 0x0F) << 4 | (p[2 * i + 1] & 0x0F));
            // An odd width leaves one pixel without a partner; it takes the high half and the low
            // half stays zero.
            if (l.width % 2) row.back() = static_cast<uint8_t>((p[l.width - 1] & 0x0F) << 4);
        } else {
            // Pixels are ORed in below, so bits of the previous row must be cleared first.
            std::fill(row.begin(), row.end(), 0);
            const uint8_t mask = static_cast<uint8_t>((1u << l.bitDepth) - 1);
            for (int x = 0; x < l.width; ++x) {
                // The leftmost pixel takes the highest bits: at depth 2 the shifts run 6, 4, 2, 0.
                const unsigned shift = static_cast<unsigned>(8 - l.bitDepth * (x % perByte + 1));
                // At one bit any nonzero value sets the pixel; masking alone would turn a 2 into
                // 0.
                const uint8_t v = l.bitDepth == 1 ? p[x] != 0 : p[x] & mask;
                row[static_cast<std::size_t>(x / perByte)] |= static_cast<uint8_t>(v << shift);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

bool write(const Layout& l, const uint8_t* pixels, const std::vector<uint32_t>& palette, const ByteSink& sink) {
    std::vector<uint8_t> row;
    std::vector<png_color> colours;
    for (uint32_t c : palette)
        colours.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && encode(png, info, l, pixels, colours, sink, row);
    // Reached after success and failure alike; info is null when its creation failed.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

}  // namespace

bool indexedPng(int width, int height, const uint8_t* pixels, const std::vector<uint32_t>& palette,
                const ByteSink& sink) {
    // The smallest PNG depth that holds every colour number: 2 colours take 1 bit, 3 or 4 take 2,
    // 5 to 16 take 4, and more take 8. Pixels must stay below the palette's size.
    const int depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    return write({width, height, depth, PNG_COLOR_TYPE_PALETTE, Z_NO_COMPRESSION}, pixels, palette, sink);
}

bool greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit, const ByteSink& sink) {
    return write({width, height, oneBit ? 1 : 8, PNG_COLOR_TYPE_GRAY, oneBit ? Z_NO_COMPRESSION : Z_BEST_SPEED}, pixels.data(), {},
                 sink);
}

std::vector<uint8_t> greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit) {
    std::vector<uint8_t> out;
    // Room for a byte a pixel plus 8 bytes a row and 4096 for the rest, so that the vector seldom
    // has to grow: 640 x 480 reserves 315136 bytes.
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + static_cast<std::size_t>(height) * 8 + 4096);
    const bool ok = greyPng(width, height, pixels, oneBit, [&](const uint8_t* d, std::size_t n) { out.insert(out.end(), d, d + n); });
    // The sink may have received part of a file before the failure; clearing it makes empty the
    // sign of failure.
    if (!ok) out.clear();
    return out;
}
