// The built-in 8 x 8 bitmap font (code page 437). Only the glyphs' ink is drawn.
#include <cstring>

#include "video/gfx/raster.h"
#include "video/gfx/text_internal.h"

#include "font8x8.inc"

namespace gfx::detail {

namespace {

// Every pixel of the text's ink inside `clip`.
template <class Emit>
void trace(const char* text, int size, const Placement& at, const Rect& clip, Emit&& emit) {
    // Null text draws nothing, in line with its width of 0 in bitmap_text_width.
    if (text == nullptr) return;
    // Widened so that the products below are computed in 64 bits. A size of 0 or less leaves the
    // inner loops empty.
    const int64_t n = size;
    for (int64_t k = 0; text[k] != 0; ++k) {
        // The cast keeps characters from 0x80 up from becoming negative indexes where char is
        // signed.
        const unsigned char* rows = font8x8[static_cast<unsigned char>(text[k])];
        for (int64_t gy = 0; gy < 8; ++gy) {
            for (int64_t gx = 0; gx < 8; ++gx) {
                // The top bit is the leftmost pixel: gx 0 tests 0x80 and gx 7 tests 0x01.
                if (!(rows[gy] & (0x80 >> gx))) continue;
                for (int64_t i = 0; i < n; ++i)
                    for (int64_t j = 0; j < n; ++j) {
                        int64_t x, y;
                        // With n 2, k 1, gx 3 and i 1, the untransformed x is 16 + 6 + 1 = 23.
                        at.map(8 * n * k + gx * n + i, gy * n + j, x, y);
                        if (inside(clip, x, y)) emit(x, y);
                    }
            }
        }
    }
}

}  // namespace

// Counts whole cells, blank margins included: three characters at size 2 are 48 wide.
int64_t bitmap_text_width(const char* text, int size) {
    return text ? 8 * int64_t{size} * static_cast<int64_t>(std::strlen(text)) : 0;
}

int64_t bitmap_text_height(int size) { return 8 * int64_t{size}; }

void draw_bitmap_text(const char* text, int size, const Placement& at, const Rect& clip, uint8_t color) {
    trace(text, size, at, clip, [color](int64_t x, int64_t y) { vga::put_pixel(static_cast<int>(x), static_cast<int>(y), color); });
}

void trace_bitmap_text(const char* text, int size, const Placement& at, const Rect& clip, const PixelSink& sink) {
    trace(text, size, at, clip, sink);
}

}  // namespace gfx::detail
