/*
 * Validates a font image once, in full, so that glyphs can afterwards be read from it cheaply.
 * parse checks the header, the seal, every glyph record and every point; glyph then checks nothing
 * but the index. It must therefore be given a Header that parse returned for the same bytes. The
 * view it returns points into the image, which has to outlive it.
 */
#include "video/gfx/font_format.h"

#include <cstring>

#include "platform/little_endian.h"

namespace gfx::font_format {

namespace {

// Only a pair with both values equal to pen_up is exempt from the range; a lone pen_up is tested
// like any other coordinate.
bool points_sane(const uint8_t* p, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, p += 2) {
        int x = static_cast<int8_t>(p[0]), y = static_cast<int8_t>(p[1]);
        if (x == pen_up && y == pen_up) continue;
        if (x < min_coordinate || x > max_coordinate || y < min_coordinate || y > max_coordinate) return false;
    }
    return true;
}

}  // namespace

std::optional<Header> parse(const uint8_t* image, std::size_t available) {
    if (image == nullptr || available < header_size + 4) return std::nullopt;
    if (std::memcmp(image, magic, sizeof magic) != 0 || get_le16(image + 4) != version) return std::nullopt;
    Header h;
    for (std::size_t i = 0; i < name_size; ++i) {
        char c = static_cast<char>(image[6 + i]);
        if (c < 0x20 || c > 0x7E) return std::nullopt;
        h.name[i] = c;
    }
    h.first = image[10];
    h.count = image[11];
    h.metrics.top = static_cast<int8_t>(image[12]);
    h.metrics.baseline = static_cast<int8_t>(image[13]);
    h.metrics.descender = static_cast<int8_t>(image[14]);
    h.metrics.scale_num = image[15];
    h.metrics.scale_den = image[16];
    h.size = get_le32(image + 18);
    const Metrics& m = h.metrics;
    // The last character code must fit in a byte: first 200 with count 56 ends at 255 and passes,
    // while 57 is refused.
    if (h.count < 1 || h.first + h.count > 256 || image[17] != 0) return std::nullopt;
    if (m.top >= m.baseline || m.descender < m.baseline || m.scale_num < 1 || m.scale_den < 1) return std::nullopt;
    const std::size_t points_start = header_size + record_size * static_cast<std::size_t>(h.count);
    // These limits come before the seal is computed over h.size bytes, and they keep the
    // subtraction of 4 below from wrapping.
    if (h.size < points_start + 4 || h.size > max_size || h.size > available) return std::nullopt;
    if (!image_bytes::sealed(image, h.size)) return std::nullopt;

    const std::size_t points_end = h.size - 4;
    for (int i = 0; i < h.count; ++i) {
        const uint8_t* r = image + header_size + record_size * static_cast<std::size_t>(i);
        int left = static_cast<int8_t>(r[0]), right = static_cast<int8_t>(r[1]);
        std::size_t count = get_le16(r + 2), offset = get_le32(r + 4);
        // The offset is compared with points_end first, so the difference can't wrap, and dividing
        // avoids an overflowing product. With 10 bytes left, 5 points pass and 6 fail. An empty
        // glyph's offset is not examined.
        if (right < left || (count > 0 && (offset < points_start || offset > points_end || count > (points_end - offset) / 2)))
            return std::nullopt;
        if (count > 0 && !points_sane(image + offset, count)) return std::nullopt;
    }
    return h;
}

// The index counts records from 0 and is not a character code. Outside the range the result is a
// default GlyphView.
GlyphView glyph(const uint8_t* image, const Header& header, int index) {
    GlyphView g;
    if (index < 0 || index >= header.count) return g;
    const uint8_t* r = image + header_size + record_size * static_cast<std::size_t>(index);
    g.left = static_cast<int8_t>(r[0]);
    g.right = static_cast<int8_t>(r[1]);
    g.count = get_le16(r + 2);
    // When count is 0 this offset was never checked, so points must not be read then.
    g.points = image + get_le32(r + 4);
    return g;
}

}  // namespace gfx::font_format
