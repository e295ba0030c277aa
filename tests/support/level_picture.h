// The picture the stereogram tests and benchmarks convert: on a 640 x 480 x 16 screen, a
// raised rectangle (colour 3), a sunken ellipse (13, that is -3) and a high triangle (6).
#pragma once

#include "video/gfx/graphics.h"
#include "video/video_modes.h"

inline void draw_level_picture() {
    set_fill_color(3);
    gfx::bar(100, 60, 299, 219);
    set_colors(13, 13, gfx::SOLID_LINE, gfx::NORM_WIDTH);
    gfx::fillellipse(420, 300, 110, 90);
    set_fill_color(6);
    const int triangle[] = {150, 330, 300, 460, 40, 460, 150, 330};
    gfx::fillpoly(4, triangle);
}
