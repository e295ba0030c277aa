// Colour, rectangle and text operations shared by the toolkit and the drawing editor.
// On two-colour modes colour 2 stands for a 50 % checkerboard of white on black.
#include <algorithm>
#include <iterator>

#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_modes.h"

namespace {

constexpr char dither_pattern[8] = {'\xAA', '\x55', '\xAA', '\x55', '\xAA', '\x55', '\xAA', '\x55'};
static_assert(std::size(dither_pattern) == 8);

bool two_colour_mode() { return num_colors() == 3; }

int reduce(int c) {
    int n = std::max(num_colors(), 1);
    return ((c % n) + n) % n;
}

}  // namespace

void set_line_color(int c) {
    c = reduce(c);
    if (two_colour_mode() && c == 2) c = 1;
    gfx::setcolor(c);
}

void set_fill_color(int c) {
    gfx::setwritemode(gfx::COPY_PUT);
    c = reduce(c);
    if (two_colour_mode() && c == 2) {
        gfx::setlinestyle(gfx::USERBIT_LINE, 0, gfx::NORM_WIDTH);  // outlines vanish
        gfx::setcolor(0);
        gfx::setfillpattern(dither_pattern, ui_white());
        return;
    }
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(c);
    gfx::setfillstyle(gfx::SOLID_FILL, c);
}

void set_colors(int line, int fill, int style, int thickness) {
    set_fill_color(fill);
    set_line_color(line);
    gfx::setlinestyle(style, 0, thickness);
}

void rect_polygon(int x, int y, int w, int h, int chamfer, int points[18]) {
    int cx = chamfer ? w / 16 : 0, cy = chamfer ? h / 16 : 0;
    int right = x + w - 1, bottom = y + h - 1;
    const int p[18] = {
        x,          y + cy,       // left edge, top
        x,          bottom - cy,  // left edge, bottom
        x + cx,     bottom,       // bottom edge, left
        right - cx, bottom,       // bottom edge, right
        right,      bottom - cy,  // right edge, bottom
        right,      y + cy,       // right edge, top
        right - cx, y,            // top edge, right
        x + cx,     y,            // top edge, left
        x,          y + cy,       // back to the first
    };
    std::copy(std::begin(p), std::end(p), points);
}

void fill_rect(int x, int y, int w, int h, int outline, int fill, int chamfer) {
    int points[18];
    rect_polygon(x, y, w, h, chamfer, points);
    mouse_hide();
    set_fill_color(fill);
    gfx::fillpoly(9, points);
    set_line_color(outline);
    gfx::drawpoly(9, points);
    mouse_show();
}

void text_centred_in_box(int x1, int y1, int x2, int y2, const char* text, int colour, int size) {
    mouse_hide();
    set_line_color(colour);
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, size);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    gfx::outtextxy((x1 + x2) / 2, (y1 + y2) / 2, text);
    mouse_show();
}

void union_rect(int* x1, int* y1, int* x2, int* y2, int ox1, int oy1, int ox2, int oy2) {
    *x1 = std::min(*x1, ox1);
    *y1 = std::min(*y1, oy1);
    *x2 = std::max(*x2, ox2);
    *y2 = std::max(*y2, oy2);
}
