// mkdriver <dir>: writes the three graphics driver images (cga.drv, egavga.drv, herc.drv).
#include <cstdio>
#include <fstream>
#include <string>

#include "video/gfx/driver_images.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdriver <output folder>\n");
        return 2;
    }
    for (const auto& image : gfx::driver_images::all()) {
        const std::string path = std::string(argv[1]) + "/" + image.file_name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
        out.close();  // the bytes reach the file here: a failure shows only now
        if (!out) {
            std::fprintf(stderr, "mkdriver: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
