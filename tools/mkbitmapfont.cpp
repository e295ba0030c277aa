// mkbitmapfont <8|16> <name>: reads a PSF console font (version 1 or 2, uncompressed) on
// standard input and writes on standard output a C++ include defining
// `constexpr unsigned char <name>[256][<height>]`: the glyphs of the 256 code points of
// code page 437, rows top to bottom, bit 7 the leftmost pixel. Each code point is looked
// up through the font's Unicode table; where the font has no glyph for it (or only a
// poor stand-in, as for the triangles, which console fonts draw as arrows), a design of
// our own below is used. The designs are 8 x 8; the 16-row font doubles their rows.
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

// Unicode of each code page 437 code point (0x00 shows blank).
constexpr uint16_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
static_assert(std::size(cp437) == 256);

enum class Use { missing, always };    // fill a gap of the font / replace the font's glyph
enum class Tall { doubled, tiled };    // 16 rows: each row twice / the 8 rows twice (shades)

struct Design {
    uint8_t code;
    Use use;
    Tall tall;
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
static_assert(std::size(designs) == 59);

constexpr bool designs_well_formed() {
    for (const Design& d : designs)
        for (const char* row : d.rows) {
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

struct Psf {
    std::vector<Glyph> glyphs;
    int height = 0, width = 0;
    std::map<uint32_t, std::size_t> by_unicode;  // the first glyph that lists a code point
    bool has_table = false;
};

uint32_t get32(const std::vector<uint8_t>& d, std::size_t at) {
    return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) | (static_cast<uint32_t>(d[at + 2]) << 16) |
           (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Reads `count` glyphs of `size` bytes from `at`; the rest is the Unicode table.
bool read_glyphs(const std::vector<uint8_t>& d, std::size_t at, std::size_t count, std::size_t size, Psf& f) {
    if (count == 0 || size == 0 || at + count * size > d.size()) return false;
    for (std::size_t i = 0; i < count; ++i)
        f.glyphs.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at + i * size),
                              d.begin() + static_cast<std::ptrdiff_t>(at + (i + 1) * size));
    return true;
}

// Version 1: 16-bit entries per glyph, FFFFh ends a glyph, FFFEh starts sequences.
void read_table_v1(const std::vector<uint8_t>& d, std::size_t at, Psf& f) {
    std::size_t glyph = 0;
    bool sequence = false;
    for (; at + 1 < d.size() && glyph < f.glyphs.size(); at += 2) {
        uint16_t v = static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
        if (v == 0xFFFF) {
            ++glyph;
            sequence = false;
        } else if (v == 0xFFFE) {
            sequence = true;
        } else if (!sequence) {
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
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        uint32_t cp = extra == 0 ? b : static_cast<uint32_t>(b & (0x3F >> extra));
        ++at;
        for (int i = 0; i < extra && at < d.size(); ++i, ++at) cp = (cp << 6) | (d[at] & 0x3F);
        if (!sequence) f.by_unicode.emplace(cp, glyph);
    }
}

std::optional<Psf> read_psf(const std::vector<uint8_t>& d) {
    Psf f;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        std::size_t count = (d[2] & 0x01) ? 512 : 256;
        f.height = d[3];
        f.width = 8;
        if (!read_glyphs(d, 4, count, f.height, f)) return std::nullopt;
        f.has_table = (d[2] & 0x06) != 0;
        if (f.has_table) read_table_v1(d, 4 + count * static_cast<std::size_t>(f.height), f);
        return f;
    }
    if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
        std::size_t header = get32(d, 8), flags = get32(d, 12), count = get32(d, 16), size = get32(d, 20);
        f.height = static_cast<int>(get32(d, 24));
        f.width = static_cast<int>(get32(d, 28));
        if (f.width < 1 || size != static_cast<std::size_t>(f.height) * ((f.width + 7) / 8)) return std::nullopt;
        if (!read_glyphs(d, header, count, size, f)) return std::nullopt;
        f.has_table = (flags & 1) != 0;
        if (f.has_table) read_table_v2(d, header + count * size, f);
        return f;
    }
    return std::nullopt;
}

Glyph from_design(const Design& d, int height) {
    Glyph g;
    for (int r = 0; r < height; ++r) {
        int source = height == 8 ? r : d.tall == Tall::doubled ? r / 2 : r % 8;
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (d.rows[source][x] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> x));
        g.push_back(bits);
    }
    return g;
}

const Design* design_for(int code) {
    for (const Design& d : designs)
        if (d.code == code) return &d;
    return nullptr;
}

Glyph glyph_for(const Psf& f, int code, int height) {
    const Design* own = design_for(code);
    if (own != nullptr && own->use == Use::always) return from_design(*own, height);
    if (f.has_table) {
        auto it = f.by_unicode.find(cp437[code]);
        if (it != f.by_unicode.end()) return f.glyphs[it->second];
    } else if (static_cast<std::size_t>(code) < f.glyphs.size()) {
        return f.glyphs[static_cast<std::size_t>(code)];
    }
    return from_design(own != nullptr ? *own : unknown, height);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string size = argc == 3 ? argv[1] : "";
    if (size != "8" && size != "16") {
        std::fprintf(stderr, "usage: mkbitmapfont <8|16> <array name>  (PSF font on standard input)\n");
        return 2;
    }
    const int height = std::stoi(size);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    auto psf = read_psf(data);
    if (!psf || psf->width != 8 || psf->height != height) {
        std::fprintf(stderr, "mkbitmapfont: standard input is not an uncompressed 8 x %d PSF font\n", height);
        return 1;
    }
    std::printf("// Made by mkbitmapfont from a PSF console font: code page 437, rows top to bottom,\n"
                "// bit 7 the leftmost pixel.\n");
    std::printf("constexpr unsigned char %s[256][%d] = {\n", argv[2], height);
    for (int code = 0; code < 256; ++code) {
        Glyph g = glyph_for(*psf, code, height);
        std::printf("    {");
        for (int r = 0; r < height; ++r) std::printf("%s0x%02X", r ? ", " : "", g[static_cast<std::size_t>(r)]);
        std::printf("},  // 0x%02X\n", code);
    }
    std::printf("};\n");
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mkbitmapfont: cannot write the include file\n");
        return 1;
    }
    return 0;
}
