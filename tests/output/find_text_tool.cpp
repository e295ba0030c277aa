// Tells whether a PNG picture shows a text in the dialog font, for the tests that look
// at a real window: find_text FILE TEXT... exits 0 when every text is there.
#include <cstdio>

#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: find_text FILE TEXT...\n");
        return 2;
    }
    const std::optional<PngImage> image = read_png(argv[1]);
    if (!image) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 2;
    }
    int missing = 0;
    for (int i = 2; i < argc; ++i)
        if (!screen_text::shows(*image, argv[i])) {
            std::printf("not shown: \"%s\"\n", argv[i]);
            ++missing;
        }
    return missing ? 1 : 0;
}
