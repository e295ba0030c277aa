// The native side of the browser tests: settings files the page's runs start from, and
// the depth levels a stereogram's dots give (the engine's own decoder), for pictures
// the page showed.
//   web_fixture settings FILE FORMAT     a settings file with output FORMAT to a disk file
//   web_fixture levels W H STRIP X,Y...  reads W*H colour numbers from standard input,
//                                        prints the level found at each point ("none")
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/depth_reading.h"
#include "tests/support/settings_file.h"

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "settings" && argc == 4) {
        Config c = settings_for_mode(5, 16);
        c.outputFormat = static_cast<uint16_t>(std::atoi(argv[3]));
        c.toPrinter = 0;
        c.sound = 0;
        const std::string image = settings_file_image(c);
        std::FILE* f = std::fopen(argv[2], "wb");
        if (!f || std::fwrite(image.data(), 1, image.size(), f) != image.size() || std::fclose(f) != 0) return 1;
        return 0;
    }
    if (verb == "levels" && argc >= 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), strip = std::atoi(argv[4]);
        std::vector<uint8_t> dots(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        if (std::fread(dots.data(), 1, dots.size(), stdin) != dots.size()) return 1;
        for (int i = 5; i < argc; ++i) {
            int x = 0, y = 0;
            if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= w || y >= h) return 1;
            const int level = readLevel(&dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], w, x, strip, 0, -8, 8);
            if (level == no_level) std::puts("none");
            else std::printf("%d\n", level);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: web_fixture settings FILE FORMAT | levels W H STRIP X,Y...\n");
    return 2;
}
