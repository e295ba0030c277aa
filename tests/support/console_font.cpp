/*
 * Unpacks the console font on the first call for a glyph and keeps it in a map from printable
 * ASCII character to eight bitmap rows, which answers later calls. A font that cannot be read or
 * has another format, or a character without a glyph, aborts the process with a message on stderr.
 */
#include "tests/support/console_font.h"
#include "platform/little_endian.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr const char* font_file = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";

// A file that cannot be opened gives no bytes, which the size check in load() then refuses.
std::vector<uint8_t> read_gzip(const char* path) {
    std::vector<uint8_t> data;
    gzFile f = gzopen(path, "rb");
    if (!f) return data;
    uint8_t buffer[4096];
    for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) data.insert(data.end(), buffer, buffer + n);
    gzclose(f);
    return data;
}

// PSF version 1: magic 36 04, mode, bytes a glyph; 256 (or 512) glyphs; with mode bit 1
// a table of 16-bit code points per glyph, each list ended by FFFF (FFFE starts a
// sequence, which says nothing of single characters).
std::map<char, ConsoleGlyph> load() {
    const std::vector<uint8_t> d = read_gzip(font_file);
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || d[3] != 8 || !(d[2] & 0x02)) {
        std::fprintf(stderr, "%s: not an 8 x 8 PSF font with a Unicode table\n", font_file);
        std::abort();
    }
    const std::size_t glyphs = (d[2] & 0x01) ? 512 : 256;
    // With 256 glyphs the table starts at 4 + 2048 = 2052; while `at` is inside the data, so are
    // the bitmaps before it.
    std::size_t at = 4 + glyphs * 8;
    std::map<char, ConsoleGlyph> font;
    for (std::size_t g = 0; g < glyphs && at + 1 < d.size(); ++g) {
        bool sequence = false;
        for (; at + 1 < d.size(); at += 2) {
            const unsigned code = get_le16(d.data() + at);
            if (code == 0xFFFF) break;
            if (code == 0xFFFE) sequence = true;
            // When several glyphs list a character, the first one keeps it.
            if (sequence || code < 0x20 || code > 0x7E || font.count(static_cast<char>(code))) continue;
            ConsoleGlyph glyph;
            for (int r = 0; r < 8; ++r) glyph[static_cast<std::size_t>(r)] = d[4 + g * 8 + static_cast<std::size_t>(r)];
            font[static_cast<char>(code)] = glyph;
        }
        // Steps over the closing FFFF to the next glyph's list.
        at += 2;
    }
    return font;
}

}  // namespace

const ConsoleGlyph& console_glyph(char c) {
    static const std::map<char, ConsoleGlyph> font = load();
    auto it = font.find(c);
    if (it == font.end()) {
        std::fprintf(stderr, "console font: no glyph for character %d\n", c);
        std::abort();
    }
    return it->second;
}
