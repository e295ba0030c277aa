// Text placement and the two kinds of font (internal).
#pragma once

#include <cstdint>
#include <functional>

#include "video/gfx/state.h"

namespace gfx::detail {

// Where a text lands: its box in screen coordinates and its direction. Points of the
// text are given as (u, v): u along the text from its start, v across it from its top.
struct Placement {
    int64_t left = 0, top = 0;
    int64_t length = 0;  // the text's extent along its direction
    bool vertical = false;
    void map(int64_t u, int64_t v, int64_t& x, int64_t& y) const {
        if (vertical) {  // turned a quarter counter-clockwise: the text reads upwards
            x = left + v;
            y = top + length - 1 - u;
        } else {
            x = left + u;
            y = top + v;
        }
    }
};

// Receives the pixels of a text, in screen coordinates.
using PixelSink = std::function<void(int64_t x, int64_t y)>;

// The 8 x 8 font, magnified `size` times.
int64_t bitmap_text_width(const char* text, int size);
int64_t bitmap_text_height(int size);
void draw_bitmap_text(const char* text, int size, const Placement& at, const Rect& clip, uint8_t color);
void trace_bitmap_text(const char* text, int size, const Placement& at, const Rect& clip, const PixelSink& sink);

// The stroked fonts, scaled by mult_x / div_x and mult_y / div_y times the design size.
struct Scale {
    int64_t mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
};
bool stroked_font_registered(int font);
int64_t stroked_text_width(int font, const char* text, const Scale& scale);
int64_t stroked_text_height(int font, const Scale& scale);
void draw_stroked_text(int font, const char* text, const Scale& scale, const Placement& at, const Rect& clip, uint8_t color);
void trace_stroked_text(int font, const char* text, const Scale& scale, const Placement& at, const Rect& clip,
                        const PixelSink& sink);

// Where outtextxy puts a text whose point is (x, y) in screen coordinates, in the
// current style, and every pixel it would set inside `clip` (text.cpp).
Placement text_placement(int64_t x, int64_t y, const char* text);
void trace_text(const char* text, const Placement& at, const Rect& clip, const PixelSink& sink);

// The brushed texts drawn so far are kept; a font registered anew makes them stale.
void forget_stamped_text();

}  // namespace gfx::detail
