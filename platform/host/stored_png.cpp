/*
 * Builds a PNG in memory without compressing it. stored_png puts a filter byte before each row,
 * zlib_stored wraps the result in stored deflate blocks, and chunk frames each part with its
 * length and CRC. Numbers written by put32 go high byte first, as PNG and zlib want, while the
 * block lengths in stored_blocks go low byte first, as deflate wants.
 */
#include "platform/host/stored_png.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace host {
namespace {

// Entry n is the CRC of the single byte n, worked out bit by bit at compile time, so that png_crc
// can take a whole byte per step.
constexpr std::array<uint32_t, 256> crc_table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    // The length counts the data alone; the CRC covers type and data.
    put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, png_crc(type, data.data(), data.size()));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    stored_blocks(raw.data(), raw.size(), true, z);
    // The checksum is taken over the raw bytes, without the block headers.
    put32(z, adler32_of(raw.data(), raw.size()));
    return z;
}

}  // namespace

uint32_t png_crc(std::string_view type, const uint8_t* data, std::size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : type) crc = crc_table[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    for (std::size_t i = 0; i < n; ++i) crc = crc_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t adler32_of(const uint8_t* data, std::size_t n) {
    uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Reducing at every step keeps both sums below 65521, so each fits its 16 bits of the
        // result.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void stored_blocks(const uint8_t* raw, std::size_t n, bool last, std::vector<uint8_t>& out) {
    std::size_t at = 0;
    // Runs at least once, so empty input still gives one block, of length 0.
    do {
        // The length field has 16 bits: 70000 bytes become blocks of 65535 and 4465.
        const std::size_t k = n - at < 65535 ? n - at : 65535;
        out.push_back(last && at + k == n ? 1 : 0);
        out.push_back(static_cast<uint8_t>(k));
        out.push_back(static_cast<uint8_t>(k >> 8));
        out.push_back(static_cast<uint8_t>(~k));
        out.push_back(static_cast<uint8_t>(~k >> 8));
        out.insert(out.end(), raw + at, raw + at + k);
        at += k;
    } while (at < n);
}

std::vector<uint8_t> stored_png(const PngLayout& l, const std::vector<uint8_t>& rows) {
    const int channels = l.colour_type == 2 ? 3 : 1;
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const std::size_t row_bytes = (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(channels * l.bit_depth) + 7) / 8;
    std::vector<uint8_t> raw;
    raw.reserve((row_bytes + 1) * static_cast<std::size_t>(l.height));
    for (int y = 0; y < l.height; ++y) {
        raw.push_back(0);  // filter: none
        // `rows` must hold height * row_bytes bytes, without filter bytes; the size isn't checked
        // here.
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(row_bytes * static_cast<std::size_t>(y));
        raw.insert(raw.end(), from, from + static_cast<std::ptrdiff_t>(row_bytes));
    }
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(l.width));
    put32(header, static_cast<uint32_t>(l.height));
    header.insert(header.end(), {static_cast<uint8_t>(l.bit_depth), static_cast<uint8_t>(l.colour_type), 0, 0, 0});
    chunk(out, "IHDR", header);
    // The palette has to come before the image data.
    if (l.colour_type == 3) {
        std::vector<uint8_t> plte;
        for (uint32_t c : l.palette) plte.insert(plte.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
        chunk(out, "PLTE", plte);
    }
    chunk(out, "IDAT", zlib_stored(raw));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace host
