// Little-endian fields and the CRC-32 check of the driver and font images. Header-only,
// because the build-time tools that write the images share it with the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx::image_bytes {

inline uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void put8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
inline void put16(std::vector<uint8_t>& out, unsigned v) {
    put8(out, v & 0xFF);
    put8(out, (v >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void set16(std::vector<uint8_t>& out, std::size_t at, unsigned v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void set32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    set16(out, at, v & 0xFFFF);
    set16(out, at + 2, v >> 16);
}

// CRC-32 as in PNG and zip (reflected polynomial EDB88320h, initial and final inversion).
// Bitwise: the images are a few kilobytes and are checked once, at registration.
inline uint32_t crc32(const uint8_t* p, std::size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the checksum of everything before it; the image is then complete.
inline void seal(std::vector<uint8_t>& image) { put32(image, crc32(image.data(), image.size())); }

// True when the last four bytes of the first `size` bytes hold the checksum of the rest.
inline bool sealed(const uint8_t* image, std::size_t size) {
    return size >= 4 && get32(image + size - 4) == crc32(image, size - 4);
}

}  // namespace gfx::image_bytes
