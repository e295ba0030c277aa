// Makes the two opening pictures the program shows at start-up, as run-length encoded
// PCX files: 720 x 348 with one plane of one bit for Hercules, and 640 x 350 with four
// planes of one bit (16 colours, palette in the header) for EGA and VGA. The picture is
// a set of concentric rings, each a level of elevation, as a Tessarix drawing would be.
//
//   mkopening <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put_le16(Bytes& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The standard 16-colour palette as 8-bit components.
constexpr uint8_t ega_palette[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},  {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},    {85, 85, 255},  {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};
static_assert(std::size(ega_palette) == 16);

Bytes header(int width, int height, int planes) {
    Bytes h;
    h.push_back(10);  // manufacturer
    h.push_back(5);   // version 3.0 with palette
    h.push_back(1);   // run-length encoding
    h.push_back(1);   // bits per pixel per plane
    put_le16(h, 0);
    put_le16(h, 0);
    put_le16(h, width - 1);
    put_le16(h, height - 1);
    put_le16(h, width);
    put_le16(h, height);
    for (const auto& c : ega_palette) h.insert(h.end(), c, c + 3);
    h.push_back(0);  // reserved
    h.push_back(static_cast<uint8_t>(planes));
    put_le16(h, (width + 7) / 8);  // bytes per line per plane
    put_le16(h, 1);                // colour palette
    put_le16(h, width);
    put_le16(h, height);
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

int ring(int x, int y, int width, int height) {
    double dx = x - width / 2.0, dy = (y - height / 2.0) * 1.9;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy) / 22.0);
}

Bytes picture(int width, int height, int planes) {
    Bytes file = header(width, height, planes);
    const int bytes_per_line = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        for (int p = 0; p < planes; ++p) {
            Bytes line(static_cast<std::size_t>(bytes_per_line), 0);
            for (int x = 0; x < width; ++x) {
                int r = ring(x, y, width, height);
                int colour = planes == 1 ? (r % 2) : (r < 15 ? 15 - r : 0);
                if ((colour >> p) & 1) line[static_cast<std::size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
            encode(file, line);
        }
    }
    return file;
}

bool write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkopening <output folder>\n");
        return 1;
    }
    std::string dir = argv[1];
    if (!write(dir + "/opening_herc.pcx", picture(720, 348, 1)) || !write(dir + "/opening_ega.pcx", picture(640, 350, 4))) {
        std::fprintf(stderr, "mkopening: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
