// mkfont <NAME> <font.jhf> <out.fnt>: converts a Hershey JHF font (ASCII 32..126) into
// a stroked font image named NAME (four letters, e.g. SANS or TRIP).
#include <cstdio>
#include <fstream>
#include <string>

#include "video/gfx/hershey.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]).size() != gfx::font_format::name_size) {
        std::fprintf(stderr, "usage: mkfont <NAME of 4 letters> <font.jhf> <out.fnt>\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkfont: cannot read %s\n", argv[2]);
        return 1;
    }
    auto glyphs = gfx::hershey::read_jhf(in);
    std::vector<uint8_t> image;
    if (glyphs) image = gfx::hershey::make_font(argv[1], *glyphs);
    if (image.empty()) {
        std::fprintf(stderr, "mkfont: %s is not a JHF font of the printable ASCII characters\n", argv[2]);
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();  // the bytes reach the file here: a failure shows only now
    if (!out) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
