// The two stroked fonts: read from the program file into one block behind the object
// pool, registered with the graphics library, released around every stereogram pass.
#include "draw/model/stroked_fonts.h"

#include <array>

#include "core/program_file.h"
#include "platform/heap/heap.h"
#include "video/gfx/graphics.h"

namespace {

struct Fonts {
    void* block = nullptr;
    bool loaded = false;
    // The graphics library's font for each face (0 Triplex, 1 Sans-Serif); 0 is the
    // bitmap font, which stands in for a face that did not register.
    std::array<int, 2> table = {0, 0};
};
Fonts fonts;

}  // namespace

int fontNumber(int face) { return fonts.table[static_cast<std::size_t>(face & 1)]; }

int readFonts(void (*explain)()) {
    fonts.table = {0, 0};
    fonts.block = heap::alloc(static_cast<std::size_t>(res::fonts_size));
    if (!fonts.block) {
        explain();
        fonts.loaded = true;
        return 1;
    }
    auto* bytes = static_cast<uint8_t*>(fonts.block);
    int sans = gfx::grInvalidFont, triplex = gfx::grInvalidFont;
    if (readResource(res::fonts_offset, bytes, static_cast<uint32_t>(res::fonts_size))) {
        sans = gfx::registerfarbgifont(bytes, static_cast<std::size_t>(res::sans_font_size));
        triplex = gfx::registerfarbgifont(bytes + res::sans_font_size, static_cast<std::size_t>(res::triplex_font_size));
    }
    fonts.table[0] = triplex == gfx::TRIPLEX_FONT ? gfx::TRIPLEX_FONT : 0;
    fonts.table[1] = sans == gfx::SANS_SERIF_FONT ? gfx::SANS_SERIF_FONT : 0;
    if (fonts.table[0] == 0 || fonts.table[1] == 0) {
        explain();
        heap::free(fonts.block);
        fonts = Fonts{};
        return 0;
    }
    fonts.loaded = true;
    return 1;
}

void releaseFonts() {
    heap::free(fonts.block);
    fonts = Fonts{};
}

bool fontsLoaded() { return fonts.loaded; }
const void* fontBlock() { return fonts.block; }
