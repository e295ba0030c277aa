/*
 * Draws the text screen as an RGB picture by looking up each cell's character in an 8x16 bitmap
 * font, in one fixed colour on black.
 */
#include "font8x16.inc"
#include "platform/host/screen_image.h"
#include "platform/vga/vga.h"

namespace host {
namespace {
constexpr uint32_t text_foreground = 0xAAAAAA, text_background = 0x000000;
constexpr int cell_width = 8, cell_height = 16;
static_assert(text_screen_width == vga::text_columns * cell_width);
static_assert(text_screen_height == vga::text_rows * cell_height);
}  // namespace

void render_text_screen(ScreenImage& out) {
    out.width = text_screen_width;
    out.height = text_screen_height;
    // The whole picture starts as background, so the loops write only the set bits of each glyph.
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height, text_background);
    for (int row = 0; row < vga::text_rows; ++row) {
        for (int column = 0; column < vga::text_columns; ++column) {
            const unsigned char* glyph = font8x16[vga::text_char(row, column)];
            for (int y = 0; y < cell_height; ++y) {
                uint32_t* line = &out.rgb[static_cast<std::size_t>(row * cell_height + y) * out.width + column * cell_width];
                for (int x = 0; x < cell_width; ++x)
                    if (glyph[y] & (0x80 >> x)) line[x] = text_foreground;
            }
        }
    }
}

}  // namespace host
