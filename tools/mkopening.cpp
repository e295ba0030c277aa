// Makes the two opening pictures the program shows at start-up, as run-length encoded
// PCX files: 720 x 348 with one plane of one bit for Hercules, and 640 x 350 with four
// planes of one bit (16 colours, palette in the header) for EGA and VGA.
//
// Each picture is itself a Tessarix of the program's name: a field of random dots whose
// repeating strips hide the words "Tessarix" and "Workshop" standing out of the screen,
// with two fusion dots in a dark band at the top to help the eyes find the depth. The
// words are drawn with thick strokes of a Hershey font; the dots are linked across each
// row so that every point of the depth picture is seen by both eyes (the usual
// single-image stereogram construction). The dots come from a fixed seed, so every
// build makes the same files.
//
//   mkopening <output folder> <font.jhf>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "video/gfx/hershey.h"

namespace {

using Bytes = std::vector<uint8_t>;
using gfx::font_format::Glyph;

void put_le16(Bytes& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The colours of the EGA and VGA picture, in steps an EGA shows exactly (0, 85, 170,
// 255). 0, 7 and 15 stay black, grey and white, so the opening box over the picture
// keeps its own colours.
constexpr uint8_t picture_palette[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 85, 170},    {0, 170, 170},   {85, 0, 170},   {85, 85, 255},
    {0, 170, 255},   {170, 170, 170}, {85, 85, 85},    {85, 170, 255},  {0, 255, 255},  {170, 85, 255},
    {85, 255, 255},  {170, 170, 255}, {255, 255, 170}, {255, 255, 255},
};
static_assert(std::size(picture_palette) == 16);

// One picture: its size, how many planes, the strip width a viewer's eyes fuse at, and
// how tall a pixel is against its width on a 4:3 screen.
struct Shape {
    int width, height, planes, strip;
    double pixelAspect;
};
constexpr Shape hercules = {720, 348, 1, 72, (3.0 / 348) / (4.0 / 720)};
constexpr Shape ega = {640, 350, 4, 64, (3.0 / 350) / (4.0 / 640)};

// The words and how far each stands out, in pixels of strip shortening.
struct Word {
    const char* text;
    int raise;
};
constexpr Word words[] = {{"Tessarix", 10}, {"Workshop", 6}};
static_assert(std::size(words) == 2);

constexpr int band_rows = 18;      // the dark band with the fusion dots
constexpr int text_bottom = 236;   // the opening box stands below this row
constexpr int cap_top = -12, descender = 16;  // Hershey units of a line: capitals' top to descenders

// A small fixed generator, so the pictures do not depend on the C library.
struct Random {
    uint32_t state = 0x2545F491u;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

Bytes header(const Shape& s) {
    Bytes h;
    h.push_back(10);  // manufacturer
    h.push_back(5);   // version 3.0 with palette
    h.push_back(1);   // run-length encoding
    h.push_back(1);   // bits per pixel per plane
    put_le16(h, 0);
    put_le16(h, 0);
    put_le16(h, s.width - 1);
    put_le16(h, s.height - 1);
    put_le16(h, s.width);
    put_le16(h, s.height);
    if (s.planes == 1) {
        // Black and white for viewers that read the palette of a one-plane picture.
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 3; ++k) h.push_back(i == 1 ? 255 : 0);
    } else {
        for (const auto& c : picture_palette) h.insert(h.end(), c, c + 3);
    }
    h.push_back(0);  // reserved
    h.push_back(static_cast<uint8_t>(s.planes));
    put_le16(h, (s.width + 7) / 8);  // bytes per line per plane
    put_le16(h, 1);                  // colour palette
    put_le16(h, s.width);
    put_le16(h, s.height);
    h.resize(128, 0);
    return h;
}

// One encoded scan line of one plane: runs of up to 63 equal bytes; a single byte below
// C0h stands for itself.
void encode(Bytes& out, const Bytes& line) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t run = 1;
        while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
        if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

const Glyph& glyph_of(const std::vector<Glyph>& font, char c) { return font[static_cast<std::size_t>(c - 32)]; }

int text_units(const std::vector<Glyph>& font, const char* text) {
    int w = 0;
    for (const char* p = text; *p; ++p) w += glyph_of(font, *p).right - glyph_of(font, *p).left;
    return w;
}

// The depth picture: how many pixels each point stands out. The words are centred,
// one under the other, as large as the room between the band and the box allows.
std::vector<int> depth_picture(const Shape& s, const std::vector<Glyph>& font) {
    std::vector<int> raise(static_cast<std::size_t>(s.width * s.height), 0);
    const int lines = static_cast<int>(std::size(words));
    const double room = text_bottom - band_rows - 8;
    int widest = 0;
    for (const Word& w : words) widest = std::max(widest, text_units(font, w.text));
    // Pixels per Hershey unit across; down, a unit is shorter by the pixel's aspect.
    const double sx = std::min(0.86 * s.width / widest, room / (lines * (descender - cap_top)) * s.pixelAspect);
    const double sy = sx / s.pixelAspect;
    const double pen = 2.6;  // stroke half-width in Hershey units
    const double first = band_rows + 8 + (room - lines * (descender - cap_top) * sy) / 2;
    for (int l = 0; l < lines; ++l) {
        const Word& word = words[l];
        const double top = first + l * (descender - cap_top) * sy;
        double x = (s.width - text_units(font, word.text) * sx) / 2;
        for (const char* p = word.text; *p; ++p) {
            const Glyph& g = glyph_of(font, *p);
            const double ox = x - g.left * sx, oy = top - cap_top * sy;
            for (std::size_t i = 1; i < g.points.size(); ++i) {
                const auto& a = g.points[i - 1];
                const auto& b = g.points[i];
                if (a.x == gfx::font_format::pen_up || b.x == gfx::font_format::pen_up) continue;
                // Stamp the pen along the segment.
                const double ax = ox + a.x * sx, ay = oy + a.y * sy, bx = ox + b.x * sx, by = oy + b.y * sy;
                const int steps = 1 + static_cast<int>(std::hypot(bx - ax, (by - ay) * s.pixelAspect));
                const double rx = pen * sx, ry = pen * sy;
                for (int k = 0; k <= steps; ++k) {
                    const double cx = ax + (bx - ax) * k / steps, cy = ay + (by - ay) * k / steps;
                    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
                        for (int xx = static_cast<int>(cx - rx); xx <= static_cast<int>(cx + rx) + 1; ++xx) {
                            if (y < band_rows || y >= s.height || xx < 0 || xx >= s.width) continue;
                            const double dx = (xx - cx) / rx, dy = (y - cy) / ry;
                            if (dx * dx + dy * dy <= 1.0) raise[static_cast<std::size_t>(y * s.width + xx)] = word.raise;
                        }
                }
            }
            x += (g.right - g.left) * sx;
        }
    }
    return raise;
}

// The colour numbers of the picture: the band with its two fusion dots, then every row
// of dots linked so that a point at a raise r repeats r pixels closer than a strip.
std::vector<uint8_t> dots(const Shape& s, const std::vector<int>& raise) {
    Random random;
    const int colours = s.planes == 1 ? 2 : 16;
    const auto white = static_cast<uint8_t>(colours - 1);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(s.width * s.height), 0);
    const double dotRx = s.width / 90.0, dotRy = dotRx / s.pixelAspect;
    for (int y = 0; y < band_rows; ++y)
        for (int x = 0; x < s.width; ++x)
            for (int side : {-1, 1}) {
                const double dx = (x - (s.width + side * s.strip) / 2.0) / dotRx, dy = (y - band_rows / 2.0) / dotRy;
                if (dx * dx + dy * dy <= 1.0) pixels[static_cast<std::size_t>(y * s.width + x)] = white;
            }
    std::vector<int> same(static_cast<std::size_t>(s.width));
    for (int y = band_rows; y < s.height; ++y) {
        std::iota(same.begin(), same.end(), 0);
        for (int x = 0; x < s.width; ++x) {
            const int separation = s.strip - raise[static_cast<std::size_t>(y * s.width + x)];
            int left = x - separation / 2, right = left + separation;
            if (left < 0 || right >= s.width) continue;
            // Join the two points, keeping every chain ordered from left to right.
            for (int k = same[static_cast<std::size_t>(left)]; k != left && k != right; k = same[static_cast<std::size_t>(left)]) {
                if (k < right) {
                    left = k;
                } else {
                    same[static_cast<std::size_t>(left)] = right;
                    left = right;
                    right = k;
                }
            }
            same[static_cast<std::size_t>(left)] = right;
        }
        uint8_t* row = &pixels[static_cast<std::size_t>(y * s.width)];
        for (int x = s.width - 1; x >= 0; --x) {
            const int link = same[static_cast<std::size_t>(x)];
            // Colours 1 to 14 on 16 colours; black and white on one bit.
            row[x] = link == x ? static_cast<uint8_t>(colours == 2 ? random.next() >> 31 : 1 + random.next() % 14) : row[link];
        }
    }
    return pixels;
}

Bytes picture(const Shape& s, const std::vector<Glyph>& font) {
    const std::vector<uint8_t> pixels = dots(s, depth_picture(s, font));
    Bytes file = header(s);
    const int bytes_per_line = (s.width + 7) / 8;
    for (int y = 0; y < s.height; ++y)
        for (int p = 0; p < s.planes; ++p) {
            Bytes line(static_cast<std::size_t>(bytes_per_line), 0);
            for (int x = 0; x < s.width; ++x)
                if ((pixels[static_cast<std::size_t>(y * s.width + x)] >> p) & 1)
                    line[static_cast<std::size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            encode(file, line);
        }
    return file;
}

bool write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkopening <output folder> <font.jhf>\n");
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    auto font = in ? gfx::hershey::read_jhf(in) : std::nullopt;
    if (!font || font->size() < 95) {
        std::fprintf(stderr, "mkopening: %s is not a JHF font of the printable ASCII characters\n", argv[2]);
        return 1;
    }
    std::string dir = argv[1];
    if (!write(dir + "/opening_herc.pcx", picture(hercules, *font)) || !write(dir + "/opening_ega.pcx", picture(ega, *font))) {
        std::fprintf(stderr, "mkopening: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
