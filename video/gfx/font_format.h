// The stroked font image: one face of a vector font, each character a list of strokes
// in design units (y grows downwards, as on the screen). All numbers are little-endian.
//
//   offset   size   field
//   0        4      magic "QMXF"
//   4        2      format version, 1
//   6        4      font name, four ASCII letters: "SANS" or "TRIP"
//   10       1      first character code
//   11       1      N, the number of characters (1..255; first + N <= 256)
//   12       1      top of the capitals (signed design units)
//   13       1      baseline (signed; below the top)
//   14       1      bottom of the descenders (signed; not above the baseline)
//   15       1      scale numerator \  at character size 1 a design unit is
//   16       1      scale denominator / numerator / denominator pixels (both 1..255)
//   17       1      reserved, 0
//   18       4      total size of the image in bytes, checksum included (at most 65535)
//   22       8 N    character records, each:
//                     +0  left bound (signed): the pen position where the character starts
//                     +1  right bound (signed, not left of the left bound): where the next one starts
//                     +2  number of points (16 bits)
//                     +4  offset of its first point from the start of the image (32 bits)
//   ...             points, two signed bytes each: x, y in design units (-64..63); the pair
//                   (-128, -128) lifts the pen, so the next point starts a new stroke
//   size - 4 4      CRC-32 of all bytes before it
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "video/gfx/image_bytes.h"

namespace gfx::font_format {

constexpr uint8_t magic[4] = {'Q', 'M', 'X', 'F'};
constexpr uint16_t version = 1;
constexpr std::size_t name_size = 4;
constexpr std::size_t header_size = 22;
constexpr std::size_t record_size = 8;
constexpr std::size_t max_size = 65535;
constexpr int pen_up = -128;
constexpr int min_coordinate = -64, max_coordinate = 63;

struct Point {
    int x = 0, y = 0;  // (pen_up, pen_up) starts a new stroke
};

struct Glyph {
    int left = 0, right = 0;
    std::vector<Point> points;
};

struct Metrics {
    int top = 0, baseline = 0, descender = 0;
    int scale_num = 1, scale_den = 1;
};

struct Font {
    std::string name;
    int first = 0;
    Metrics metrics;
    std::vector<Glyph> glyphs;  // characters first, first + 1, ...
};

inline std::vector<uint8_t> encode(const Font& f) {
    using namespace image_bytes;
    std::vector<uint8_t> out(std::begin(magic), std::end(magic));
    put16(out, version);
    for (std::size_t i = 0; i < name_size; ++i) put8(out, i < f.name.size() ? static_cast<uint8_t>(f.name[i]) : ' ');
    put8(out, static_cast<unsigned>(f.first));
    put8(out, static_cast<unsigned>(f.glyphs.size()));
    put8(out, static_cast<unsigned>(f.metrics.top) & 0xFF);
    put8(out, static_cast<unsigned>(f.metrics.baseline) & 0xFF);
    put8(out, static_cast<unsigned>(f.metrics.descender) & 0xFF);
    put8(out, static_cast<unsigned>(f.metrics.scale_num));
    put8(out, static_cast<unsigned>(f.metrics.scale_den));
    put8(out, 0);
    const std::size_t size_at = out.size();
    put32(out, 0);
    std::size_t offset = header_size + record_size * f.glyphs.size();
    for (const Glyph& g : f.glyphs) {
        put8(out, static_cast<unsigned>(g.left) & 0xFF);
        put8(out, static_cast<unsigned>(g.right) & 0xFF);
        put16(out, static_cast<unsigned>(g.points.size()));
        put32(out, static_cast<uint32_t>(offset));
        offset += 2 * g.points.size();
    }
    for (const Glyph& g : f.glyphs)
        for (const Point& p : g.points) {
            put8(out, static_cast<unsigned>(p.x) & 0xFF);
            put8(out, static_cast<unsigned>(p.y) & 0xFF);
        }
    set32(out, size_at, static_cast<uint32_t>(out.size() + 4));
    seal(out);
    return out;
}

// What the library keeps of a checked image: the header values; the characters are
// read from the image itself when they are drawn.
struct Header {
    char name[name_size + 1] = {};
    int first = 0, count = 0;
    Metrics metrics;
    std::size_t size = 0;
};

// Checks a whole image of at most `available` bytes (every record, every point and the
// checksum); nothing when anything is damaged or the image is cut short.
std::optional<Header> parse(const uint8_t* image, std::size_t available);

// One character of a checked image: its bounds and its points (two bytes each).
struct GlyphView {
    int left = 0, right = 0;
    const uint8_t* points = nullptr;
    std::size_t count = 0;
};
GlyphView glyph(const uint8_t* image, const Header& header, int index);

}  // namespace gfx::font_format
