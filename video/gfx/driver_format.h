// The graphics driver image: which adapters a driver serves and the modes it offers on
// each. All numbers are little-endian; fields are written and read one by one.
//
//   offset   size   field
//   0        4      magic "QMXD"
//   4        2      format version, 1
//   6        8      driver name, ASCII, padded with NULs: "CGA", "EGAVGA" or "HERC"
//   14       1      A, the number of adapters served (1..10)
//   15       1      M, the number of mode rows (1..40)
//   16       4      total size of the image in bytes, checksum included (= 24 + A + 10 M)
//   20       A      adapter codes served, 1..10, each once
//   20 + A   10 M   mode rows, each:
//                     +0  adapter code (one of those served)
//                     +1  driver mode number, 0..15 (unique per adapter)
//                     +2  width in pixels (16 bits, 1..720)
//                     +4  height in pixels (16 bits, 1..480)
//                     +6  colour count (16 bits: 2, 4 or 16)
//                     +8  colour hardware: 1 cga4, 2 cga2, 3 ega, 4 vga, 5 hercules
//                     +9  BIOS video mode byte, signed: -1 for Hercules graphics, else 0..127
//   size - 4 4      CRC-32 of all bytes before it
//
// Every adapter served has at least one row. The colour count must suit the hardware:
// cga4 4, cga2 and hercules 2, ega 2, 4 or 16, vga 16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "video/gfx/image_bytes.h"

namespace gfx::driver_format {

constexpr uint8_t magic[4] = {'Q', 'M', 'X', 'D'};
constexpr uint16_t version = 1;
constexpr std::size_t name_size = 8;
constexpr std::size_t header_size = 20;
constexpr std::size_t row_size = 10;
constexpr std::size_t max_adapters = 10;
constexpr std::size_t max_rows = 40;
constexpr std::size_t max_size = header_size + max_adapters + max_rows * row_size + 4;

enum class Hardware : uint8_t { cga4 = 1, cga2 = 2, ega = 3, vga = 4, hercules = 5 };

struct ModeRow {
    int adapter = 0;
    int mode = 0;
    int width = 0, height = 0;
    int colors = 0;
    Hardware hardware = Hardware::ega;
    int bios_mode = 0;
};

struct Driver {
    std::string name;
    std::vector<int> adapters;
    std::vector<ModeRow> rows;
};

inline std::vector<uint8_t> encode(const Driver& d) {
    using namespace image_bytes;
    std::vector<uint8_t> out(std::begin(magic), std::end(magic));
    put16(out, version);
    for (std::size_t i = 0; i < name_size; ++i) put8(out, i < d.name.size() ? static_cast<uint8_t>(d.name[i]) : 0);
    put8(out, static_cast<unsigned>(d.adapters.size()));
    put8(out, static_cast<unsigned>(d.rows.size()));
    put32(out, static_cast<uint32_t>(header_size + d.adapters.size() + d.rows.size() * row_size + 4));
    for (int a : d.adapters) put8(out, static_cast<unsigned>(a));
    for (const ModeRow& r : d.rows) {
        put8(out, static_cast<unsigned>(r.adapter));
        put8(out, static_cast<unsigned>(r.mode));
        put16(out, static_cast<unsigned>(r.width));
        put16(out, static_cast<unsigned>(r.height));
        put16(out, static_cast<unsigned>(r.colors));
        put8(out, static_cast<unsigned>(r.hardware));
        put8(out, static_cast<unsigned>(r.bios_mode) & 0xFF);
    }
    seal(out);
    return out;
}

// Reads and checks a whole image of at most `available` bytes; nothing when any field
// is damaged, the image is cut short or the checksum does not match.
std::optional<Driver> parse(const uint8_t* image, std::size_t available);

}  // namespace gfx::driver_format
