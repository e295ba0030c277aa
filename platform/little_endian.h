// Little-endian 16- and 32-bit fields in byte buffers, low byte first, for the records
// and file headers that are read and written field by field. Header-only, in the lowest
// layer: the virtual PC's heap, the program, the build-time tools that write the driver
// and font images, and the tests use it.
#pragma once

#include <cstdint>

constexpr uint16_t get_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint32_t get_le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr void put_le16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

constexpr void put_le32(uint8_t* p, uint32_t v) {
    put_le16(p, static_cast<uint16_t>(v));
    put_le16(p + 2, static_cast<uint16_t>(v >> 16));
}

// The same for bytes held as char (std::string, file contents).
inline uint16_t get_le16(const char* p) { return get_le16(reinterpret_cast<const uint8_t*>(p)); }
inline uint32_t get_le32(const char* p) { return get_le32(reinterpret_cast<const uint8_t*>(p)); }
