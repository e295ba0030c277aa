// mkbitmapfont <8|16> <name>: reads a PSF console font (version 1 or 2, uncompressed) on
// standard input and writes on standard output a C++ include defining
// `constexpr unsigned char <name>[256][<height>]`: the glyphs of the 256 code points of
// code page 437, rows top to bottom, bit 7 the leftmost pixel. Each code point is looked
// up through the font's Unicode table; where the font has no glyph for it (or only a
// poor stand-in, as for the triangles, which console fonts draw as arrows), a design of
// our own below is used. The designs are 8 x 8; the 16-row font doubles their rows.
#include "platform/cp437.h"
#include "platform/little_endian.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {


// The choice decides where glyph_for consults a design: `always` wins before the font is looked
// at, `missing` only after the font's own lookup has failed.
enum class Use { missing, always };    // fill a gap of the font / replace the font's glyph
// This matters only for height 16; at height 8 both kinds give the rows as drawn. Tiling keeps a
// shade's dot pattern at its own fineness, where doubling would stretch every dot to two rows.
enum class Tall { doubled, tiled };    // 16 rows: each row twice / the 8 rows twice (shades)

// One hand-drawn 8 x 8 glyph. The code is a code page 437 byte, not a Unicode code point, so
// design_for compares it directly with the loop counter of main.
struct Design {
    uint8_t code;
    Use use;
    Tall tall;
    // Each string must hold exactly eight '#' or '.' characters, because from_design reads columns
    // 0 to 7 without looking for the end. designs_well_formed enforces this for the table when the
    // program is compiled.
    const char* rows[8];
};

// code, use, 16-row form, the eight rows ('#' ink, '.' paper)
constexpr Design designs[] = {
    {0x00, Use::missing, Tall::doubled, {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {0x01, Use::missing, Tall::doubled, {"..####..", ".#....#.", "#.#..#.#", "#......#", "#.#..#.#", "#..##..#", ".#....#.", "..####.."}},
    {0x02, Use::missing, Tall::doubled, {"..####..", ".######.", "##.##.##", "########", "##.##.##", "###..###", ".######.", "..####.."}},
    {0x03, Use::missing, Tall::doubled, {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"}},
    {0x04, Use::missing, Tall::doubled, {"...#....", "..###...", ".#####..", "#######.", ".#####..", "..###...", "...#....", "........"}},
    {0x05, Use::missing, Tall::doubled, {"..###...", "..###...", "##.#.##.", "#######.", "##.#.##.", "...#....", "..###...", "........"}},
    {0x06, Use::missing, Tall::doubled, {"...#....", "..###...", ".#####..", "#######.", "#######.", ".##.##..", "...#....", "..###..."}},
    {0x08, Use::missing, Tall::doubled, {"########", "########", "###..###", "##....##", "##....##", "###..###", "########", "########"}},
    {0x09, Use::missing, Tall::doubled, {"........", "..####..", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "..####..", "........"}},
    {0x0A, Use::missing, Tall::doubled, {"########", "##....##", "#.####.#", "#.####.#", "#.####.#", "#.####.#", "##....##", "########"}},
    {0x0B, Use::missing, Tall::doubled, {"....####", "......##", ".....#.#", ".####..#", "##..##..", "##..##..", "##..##..", ".####..."}},
    {0x0C, Use::missing, Tall::doubled, {"..####..", ".##..##.", ".##..##.", ".##..##.", "..####..", "...##...", ".######.", "...##..."}},
    {0x0D, Use::missing, Tall::doubled, {"....##..", "....###.", "....#.##", "....#...", "....#...", "..###...", ".####...", "..##...."}},
    {0x0E, Use::missing, Tall::doubled, {"..######", "..#....#", "..######", "..#....#", "..#...##", ".##..###", "###..##.", ".#......"}},
    {0x0F, Use::missing, Tall::doubled, {"#..#..#.", ".#.#.#..", "..###...", "###.###.", "..###...", ".#.#.#..", "#..#..#.", "........"}},
    {0x10, Use::always, Tall::doubled, {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"}},
    {0x11, Use::always, Tall::doubled, {"......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.", "........"}},
    {0x12, Use::missing, Tall::doubled, {"...##...", "..####..", ".######.", "...##...", "...##...", ".######.", "..####..", "...##..."}},
    {0x16, Use::missing, Tall::doubled, {"........", "........", "........", "........", "#######.", "#######.", "#######.", "........"}},
    {0x17, Use::missing, Tall::doubled, {"...##...", "..####..", ".######.", "...##...", ".######.", "..####..", "...##...", "########"}},
    {0x18, Use::missing, Tall::doubled, {"...##...", "..####..", ".######.", "...##...", "...##...", "...##...", "...##...", "........"}},
    {0x19, Use::missing, Tall::doubled, {"...##...", "...##...", "...##...", "...##...", ".######.", "..####..", "...##...", "........"}},
    {0x1A, Use::missing, Tall::doubled, {"........", "...##...", "....##..", "#######.", "....##..", "...##...", "........", "........"}},
    {0x1B, Use::missing, Tall::doubled, {"........", "..##....", ".##.....", "#######.", ".##.....", "..##....", "........", "........"}},
    {0x1C, Use::missing, Tall::doubled, {"........", "........", "##......", "##......", "##......", "#######.", "........", "........"}},
    {0x1D, Use::missing, Tall::doubled, {"........", "..#..#..", ".##..##.", "########", ".##..##.", "..#..#..", "........", "........"}},
    {0x1E, Use::always, Tall::doubled, {"........", "........", "...#....", "..###...", ".#####..", "#######.", "........", "........"}},
    {0x1F, Use::always, Tall::doubled, {"........", "........", "#######.", ".#####..", "..###...", "...#....", "........", "........"}},
    {0x7F, Use::missing, Tall::doubled, {"...#....", "..#.#...", ".#...#..", "#.....#.", "#.....#.", "#.....#.", "#######.", "........"}},
    {0x9E, Use::missing, Tall::doubled, {"###.....", "#..#....", "###..#..", "#...###.", "#....#..", "#....#.#", "#.....#.", "........"}},
    {0xA9, Use::missing, Tall::doubled, {"........", "........", "#######.", "##......", "##......", "........", "........", "........"}},
    {0xB0, Use::missing, Tall::tiled, {"..#...#.", "#...#...", "..#...#.", "#...#...", "..#...#.", "#...#...", "..#...#.", "#...#..."}},
    {0xB1, Use::missing, Tall::tiled, {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
    {0xB2, Use::missing, Tall::tiled, {"##.###.#", ".###.###", "##.###.#", ".###.###", "##.###.#", ".###.###", "##.###.#", ".###.###"}},
    {0xDB, Use::missing, Tall::tiled, {"########", "########", "########", "########", "########", "########", "########", "########"}},
    {0xDC, Use::missing, Tall::doubled, {"........", "........", "........", "........", "########", "########", "########", "########"}},
    {0xDD, Use::missing, Tall::tiled, {"####....", "####....", "####....", "####....", "####....", "####....", "####....", "####...."}},
    {0xDE, Use::missing, Tall::tiled, {"....####", "....####", "....####", "....####", "....####", "....####", "....####", "....####"}},
    {0xDF, Use::missing, Tall::doubled, {"########", "########", "########", "########", "........", "........", "........", "........"}},
    {0xE0, Use::missing, Tall::doubled, {"........", "........", ".###.##.", "##.###..", "##..##..", "##.###..", ".###.##.", "........"}},
    {0xE2, Use::missing, Tall::doubled, {"#######.", "##......", "##......", "##......", "##......", "##......", "##......", "........"}},
    {0xE3, Use::missing, Tall::doubled, {"........", "........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"}},
    {0xE4, Use::missing, Tall::doubled, {"#######.", "##......", ".##.....", "..##....", ".##.....", "##......", "#######.", "........"}},
    {0xE5, Use::missing, Tall::doubled, {"........", "........", ".######.", "##.##...", "##..##..", "##..##..", ".####...", "........"}},
    {0xE7, Use::missing, Tall::doubled, {"........", "........", ".######.", "#..##...", "...##...", "...##...", "...###..", "........"}},
    {0xE8, Use::missing, Tall::doubled, {"..###...", "...#....", ".#####..", "##.#.##.", "##.#.##.", ".#####..", "...#....", "..###..."}},
    {0xE9, Use::missing, Tall::doubled, {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"}},
    {0xEA, Use::missing, Tall::doubled, {"..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"}},
    {0xEB, Use::missing, Tall::doubled, {"..####..", ".##.....", "..##....", ".#####..", "##..##..", "##..##..", ".####...", "........"}},
    {0xEC, Use::missing, Tall::doubled, {"........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........", "........"}},
    {0xED, Use::missing, Tall::doubled, {"........", ".....##.", ".######.", "##.#.##.", "##.#.##.", ".######.", ".##.....", "........"}},
    {0xEE, Use::missing, Tall::doubled, {"........", "........", ".#####..", "##......", ".####...", "##......", ".#####..", "........"}},
    {0xEF, Use::missing, Tall::doubled, {"........", ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "........"}},
    {0xF0, Use::missing, Tall::doubled, {"........", "#######.", "........", "#######.", "........", "#######.", "........", "........"}},
    {0xF4, Use::missing, Tall::doubled, {"....###.", "...##.##", "...##...", "...##...", "...##...", "...##...", "...##...", "...##..."}},
    {0xF5, Use::missing, Tall::doubled, {"...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "##.##...", ".###...."}},
    {0xF9, Use::missing, Tall::doubled, {"........", "........", "........", "...##...", "...##...", "........", "........", "........"}},
    {0xFB, Use::missing, Tall::doubled, {"....####", "....##..", "....##..", "....##..", "###.##..", ".##.##..", "..####..", "...###.."}},
    {0xFE, Use::missing, Tall::doubled, {"........", "........", "..####..", "..####..", "..####..", "..####..", "........", "........"}},
};
// Adding or removing a design means changing this number too, so an entry lost or doubled by
// accident stops the build.
static_assert(std::size(designs) == 59);

// Runs only at compile time, through the static_assert below. A design with fewer than eight
// strings has null pointers in the remaining rows, and reading through one is not a constant
// expression, so that fails the build as well.
constexpr bool designs_well_formed() {
    for (const Design& d : designs)
        for (const char* row : d.rows) {
            // Counts up to the terminating zero, so a row that is too long is caught as well as
            // one that is too short.
            int n = 0;
            for (; row[n] != 0; ++n)
                if (row[n] != '#' && row[n] != '.') return false;
            if (n != 8) return false;
        }
    return true;
}
static_assert(designs_well_formed());

// A character the font cannot show and we have no design for: an outlined box.
constexpr Design unknown = {0, Use::missing, Tall::doubled,
                            {"........", "#######.", "#.....#.", "#.....#.", "#.....#.", "#.....#.", "#######.", "........"}};

using Glyph = std::vector<uint8_t>;

// The parsed font, in the same form for both versions. read_psf fills it, and glyph_for relies on
// each glyph being `height` bytes long when the width is 8.
struct Psf {
    // Kept in file order: the index is what by_unicode stores, and it stands for the character
    // code itself when the font has no table.
    std::vector<Glyph> glyphs;
    int height = 0, width = 0;
    std::map<uint32_t, std::size_t> by_unicode;  // the first glyph that lists a code point
    // Kept apart from by_unicode being empty: a font that declares a table but lists nothing must
    // not fall back to lookup by position.
    bool has_table = false;
};

// Reads through a bare pointer and cannot check the length, so the caller must know that at + 4
// bytes exist. read_psf tests for 32 bytes before its highest read, at offset 28.
uint32_t get32(const std::vector<uint8_t>& d, std::size_t at) { return get_le32(d.data() + at); }

// Reads `count` glyphs of `size` bytes from `at`; the rest is the Unicode table.
bool read_glyphs(const std::vector<uint8_t>& d, std::size_t at, std::size_t count, std::size_t size, Psf& f) {
    // The whole glyph block is checked once here, so the iterators in the loop stay inside the
    // data. For example, 256 glyphs of 16 bytes from offset 4 need at least 4100 bytes. A font
    // height of zero gives size 0 and is refused here too.
    if (count == 0 || size == 0 || at + count * size > d.size()) return false;
    // Glyph i covers the bytes from at + i * size up to, but not including, at + (i + 1) * size:
    // with at 4 and size 16, glyph 2 is bytes 36 to 51.
    for (std::size_t i = 0; i < count; ++i)
        f.glyphs.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at + i * size),
                              d.begin() + static_cast<std::ptrdiff_t>(at + (i + 1) * size));
    return true;
}

// Version 1: 16-bit entries per glyph, FFFFh ends a glyph, FFFEh starts sequences.
void read_table_v1(const std::vector<uint8_t>& d, std::size_t at, Psf& f) {
    // The table names no glyph numbers; the current glyph is known only by counting end marks, so
    // each one has to be counted, even for a glyph that lists nothing.
    std::size_t glyph = 0;
    bool sequence = false;
    // Testing at + 1 keeps the two-byte read inside the data, and a lone last byte is ignored.
    // Entries after the last glyph's end mark are not read.
    for (; at + 1 < d.size() && glyph < f.glyphs.size(); at += 2) {
        uint16_t v = get_le16(d.data() + at);
        if (v == 0xFFFF) {
            ++glyph;
            sequence = false;
        } else if (v == 0xFFFE) {
            // A sequence is several code points that together make one character. Its members must
            // not be entered singly, or a base letter could be mapped to an accented glyph, so
            // everything up to the end mark is skipped.
            sequence = true;
        } else if (!sequence) {
            // emplace leaves an existing entry alone, so the earliest glyph keeps a code point
            // that is listed twice.
            f.by_unicode.emplace(v, glyph);
        }
    }
}

// Version 2: UTF-8 per glyph, FFh ends a glyph, FEh starts sequences.
void read_table_v2(const std::vector<uint8_t>& d, std::size_t at, Psf& f) {
    std::size_t glyph = 0;
    bool sequence = false;
    while (at < d.size() && glyph < f.glyphs.size()) {
        uint8_t b = d[at];
        // FFh and FEh never occur in UTF-8, so both marks can be tested before any decoding.
        if (b == 0xFF) {
            ++glyph;
            sequence = false;
            ++at;
            continue;
        }
        if (b == 0xFE) {
            sequence = true;
            ++at;
            continue;
        }
        // The lead byte tells how many continuation bytes follow, and the mask in the next line
        // keeps its payload bits: 1Fh, 0Fh or 07h for one, two or three. E2h 96h 88h starts with
        // 2, becomes 96h after the second byte and 2588h after the third.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        uint32_t cp = extra == 0 ? b : static_cast<uint32_t>(b & (0x3F >> extra));
        ++at;
        for (int i = 0; i < extra && at < d.size(); ++i, ++at) cp = (cp << 6) | (d[at] & 0x3F);
        if (!sequence) f.by_unicode.emplace(cp, glyph);
    }
}

// Tells the versions apart by their first bytes and gives nullopt for any other data or for glyphs
// that do not fit in the file.
std::optional<Psf> read_psf(const std::vector<uint8_t>& d) {
    Psf f;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        // Bit 0 of the mode byte selects 512 glyphs; the count is needed to find the table, which
        // follows the last glyph.
        std::size_t count = (d[2] & 0x01) ? 512 : 256;
        f.height = d[3];
        f.width = 8;
        if (!read_glyphs(d, 4, count, f.height, f)) return std::nullopt;
        // Either of the two mode bits announces a table, so both are tested together.
        f.has_table = (d[2] & 0x06) != 0;
        if (f.has_table) read_table_v1(d, 4 + count * static_cast<std::size_t>(f.height), f);
        return f;
    }
    if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
        // The glyphs start at the header length given in the file, not at a fixed 32, so a longer
        // header is stepped over.
        std::size_t header = get32(d, 8), flags = get32(d, 12), count = get32(d, 16), size = get32(d, 20);
        f.height = static_cast<int>(get32(d, 24));
        f.width = static_cast<int>(get32(d, 28));
        // Rows are padded to whole bytes, so a width of 9 takes 2 bytes a row. The match ensures
        // that a font 8 pixels wide has exactly one byte for each row, which the printing loop in
        // main needs.
        if (f.width < 1 || size != static_cast<std::size_t>(f.height) * ((f.width + 7) / 8)) return std::nullopt;
        if (!read_glyphs(d, header, count, size, f)) return std::nullopt;
        f.has_table = (flags & 1) != 0;
        if (f.has_table) read_table_v2(d, header + count * size, f);
        return f;
    }
    return std::nullopt;
}

// Expects a height of 8 or 16, the two that main lets through; the row choice below would run past
// the eight rows for a larger doubled glyph.
Glyph from_design(const Design& d, int height) {
    Glyph g;
    for (int r = 0; r < height; ++r) {
        // At height 16, output row 9 comes from row 4 when doubled (9 / 2) and from row 1 when
        // tiled (9 % 8).
        int source = height == 8 ? r : d.tall == Tall::doubled ? r / 2 : r % 8;
        uint8_t bits = 0;
        // Column 0 goes to bit 7, so "###....." becomes E0h.
        for (int x = 0; x < 8; ++x)
            if (d.rows[source][x] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> x));
        g.push_back(bits);
    }
    return g;
}

// Returns a pointer into the static table, or null when the code has no design; the first match
// wins.
const Design* design_for(int code) {
    for (const Design& d : designs)
        if (d.code == code) return &d;
    return nullptr;
}

// Tries an `always` design, then the font, then a `missing` design, and last the outlined box, so
// every code gets a glyph. Font glyphs are returned unscaled, so main must have compared the
// font's height with `height` first.
Glyph glyph_for(const Psf& f, int code, int height) {
    const Design* own = design_for(code);
    if (own != nullptr && own->use == Use::always) return from_design(*own, height);
    if (f.has_table) {
        // A font with a table is searched only by code point; its glyph order need not follow code
        // page 437, so a failed search goes to the designs, not to the glyph at position `code`.
        auto it = f.by_unicode.find(cp437[code]);
        if (it != f.by_unicode.end()) return f.glyphs[it->second];
    } else if (static_cast<std::size_t>(code) < f.glyphs.size()) {
        // Without a table the font is taken to be in code page order already. The bound matters
        // for version 2 fonts, which may hold fewer than 256 glyphs.
        return f.glyphs[static_cast<std::size_t>(code)];
    }
    return from_design(own != nullptr ? *own : unknown, height);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string size = argc == 3 ? argv[1] : "";
    // A wrong argument count leaves `size` empty and so ends here as well. Only "8" and "16" pass,
    // so the stoi below cannot throw.
    if (size != "8" && size != "16") {
        std::fprintf(stderr, "usage: mkbitmapfont <8|16> <array name>  (PSF font on standard input)\n");
        return 2;
    }
    const int height = std::stoi(size);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    auto psf = read_psf(data);
    // The null test must come first, since the others look into the font. After this line every
    // glyph has exactly `height` bytes.
    if (!psf || psf->width != 8 || psf->height != height) {
        std::fprintf(stderr, "mkbitmapfont: standard input is not an uncompressed 8 x %d PSF font\n", height);
        return 1;
    }
    std::printf("// Made by mkbitmapfont from a PSF console font: code page 437, rows top to bottom,\n"
                "// bit 7 the leftmost pixel.\n");
    std::printf("constexpr unsigned char %s[256][%d] = {\n", argv[2], height);
    for (int code = 0; code < 256; ++code) {
        // The codes run in order because the position in the printed array is the character code.
        Glyph g = glyph_for(*psf, code, height);
        std::printf("    {");
        for (int r = 0; r < height; ++r) std::printf("%s0x%02X", r ? ", " : "", g[static_cast<std::size_t>(r)]);
        std::printf("},  // 0x%02X\n", code);
    }
    std::printf("};\n");
    // Output is buffered, so a full disk may show only at the flush; ferror also reports a failure
    // of any earlier printf, whose results are not checked.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mkbitmapfont: cannot write the include file\n");
        return 1;
    }
    return 0;
}
