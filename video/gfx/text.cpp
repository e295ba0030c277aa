// Text style, measuring and placement, for the bitmap font and the stroked fonts.
//
// A text's box is textwidth long along its direction and textheight across it (for a
// stroked font: the capitals, from their top to the baseline). Justification places the
// box about the given point: LEFT_TEXT starts it there, CENTER_TEXT puts the point at
// half its length (rounded down), RIGHT_TEXT ends it just before; likewise TOP_TEXT,
// CENTER_TEXT and BOTTOM_TEXT across it. Vertical text (VERT_DIR) is turned a quarter
// counter-clockwise: it reads upwards, the tops of its letters face left, the horizontal
// justification then acts across the text and the vertical one along it.
#include "video/gfx/raster.h"
#include "video/gfx/text_internal.h"

namespace gfx {

namespace {

using detail::state;

// The magnification of the bitmap font: user-defined sizes do not apply to it.
int bitmap_size() { return state().text.size == USER_CHAR_SIZE ? 1 : state().text.size; }

detail::Scale stroked_scale() {
    const auto& t = state().text;
    if (t.size == USER_CHAR_SIZE) return {t.mult_x, t.div_x, t.mult_y, t.div_y};
    return {t.size, 1, t.size, 1};
}

bool stroked() { return state().text.font != DEFAULT_FONT; }

int64_t width_of(const char* text) {
    if (text == nullptr) return 0;
    return stroked() ? detail::stroked_text_width(state().text.font, text, stroked_scale())
                     : detail::bitmap_text_width(text, bitmap_size());
}

int64_t height_of() {
    return stroked() ? detail::stroked_text_height(state().text.font, stroked_scale()) : detail::bitmap_text_height(bitmap_size());
}

// The start of a box of `extent` pixels justified about `at` (0 start, 1 centre, 2 end).
int64_t justify(int64_t at, int64_t extent, int how) { return at - (how == 0 ? 0 : how == 1 ? extent / 2 : extent); }

void draw_text(int x, int y, const char* text) {
    const auto& s = state();
    const detail::Placement at = detail::text_placement(int64_t{s.viewport.left} + x, int64_t{s.viewport.top} + y, text);
    const auto c = static_cast<uint8_t>(s.color);
    if (stroked())
        detail::draw_stroked_text(s.text.font, text, stroked_scale(), at, detail::clip_rect(), c);
    else
        detail::draw_bitmap_text(text, bitmap_size(), at, detail::clip_rect(), c);
    vga::touch();
}

}  // namespace

namespace detail {

Placement text_placement(int64_t sx, int64_t sy, const char* text) {
    const auto& t = state().text;
    const int64_t w = width_of(text), h = height_of();
    Placement at;
    at.length = w;
    at.vertical = t.direction == VERT_DIR;
    // TOP_TEXT (2) starts the box at the point, BOTTOM_TEXT (0) ends it there.
    const int vertical_how = 2 - t.vertical;
    if (at.vertical) {
        at.left = justify(sx, h, t.horizontal);
        at.top = justify(sy, w, vertical_how);
    } else {
        at.left = justify(sx, w, t.horizontal);
        at.top = justify(sy, h, vertical_how);
    }
    return at;
}

void trace_text(const char* text, const Placement& at, const Rect& clip, const PixelSink& sink) {
    if (stroked())
        trace_stroked_text(state().text.font, text, stroked_scale(), at, clip, sink);
    else
        trace_bitmap_text(text, bitmap_size(), at, clip, sink);
}

}  // namespace detail

void settextstyle(int font, int direction, int charsize) {
    if (direction != HORIZ_DIR && direction != VERT_DIR) {
        detail::report(grError);
        return;
    }
    auto& t = state().text;
    if (font != DEFAULT_FONT && !detail::stroked_font_registered(font)) {
        detail::report(grInvalidFontNum);
        font = DEFAULT_FONT;
    }
    t.font = font;
    t.direction = direction;
    t.size = charsize < 0 ? 1 : charsize > 10 ? 10 : charsize;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) {
        detail::report(grError);
        return;
    }
    auto& t = state().text;
    t.mult_x = multx;
    t.div_x = divx;
    t.mult_y = multy;
    t.div_y = divy;
}

void settextjustify(int horizontal, int vertical) {
    if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT || vertical > TOP_TEXT) {
        detail::report(grError);
        return;
    }
    state().text.horizontal = horizontal;
    state().text.vertical = vertical;
}

int textwidth(const char* text) { return static_cast<int>(width_of(text)); }
int textheight(const char* text) { return text == nullptr ? 0 : static_cast<int>(height_of()); }

void outtextxy(int x, int y, const char* text) {
    if (!detail::ready() || text == nullptr) return;
    draw_text(x, y, text);
}

void outtext(const char* text) {
    if (!detail::ready() || text == nullptr) return;
    auto& s = state();
    draw_text(s.cp_x, s.cp_y, text);
    if (s.text.direction == HORIZ_DIR && s.text.horizontal == LEFT_TEXT) s.cp_x += textwidth(text);
}

}  // namespace gfx
