// Building the driver and font images (little-endian fields appended or patched), and
// their CRC-32 check. Header-only, because the build-time tools that write the images
// share it with the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/little_endian.h"

namespace gfx::image_bytes {

inline void put8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
inline void put16(std::vector<uint8_t>& out, unsigned v) {
    out.resize(out.size() + 2);
    put_le16(out.data() + out.size() - 2, static_cast<uint16_t>(v));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    put_le32(out.data() + out.size() - 4, v);
}
// Patches a field written earlier (a size known only at the end).
inline void set32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) { put_le32(out.data() + at, v); }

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
    return size >= 4 && get_le32(image + size - 4) == crc32(image, size - 4);
}

}  // namespace gfx::image_bytes
