// Text objects: one line of stroked letters, each stamped bw x bh times with the brush of
// its stroke width, drawn whole or by the whole characters that meet a clip range.
#include <algorithm>
#include <array>

#include "core/internal_error.h"
#include "draw/screen/busy_clock.h"
#include "draw/screen/cursor.h"
#include "draw/model/draw_object.h"
#include "draw/screen/drawing_screen.h"
#include "draw/screen/text_objects.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr std::array<int, text_sizes> sizeTable = {8, 10, 12, 14, 17, 20, 23, 26, 30, 34, 38, 42, 47, 52, 58, 64, 70, 76};
constexpr std::array<int, 4> strokeTable = {13, 20, 27, 38};
static_assert(sizeTable.size() == 18 && strokeTable.size() == 4);
constexpr int largestSize = 76;

int scaleX(int v) { return (2 * screen_width() * v + 640) / 1280; }
int scaleY(int v) { return (2 * screen_height() * v + 480) / 960; }

// The brush of a size and stroke width: S x T / 76 to the nearest pixel, scaled.
void brush(int size, int width, int* bw, int* bh) {
    const int k = (textSizeValue(size) * strokeWidthValue(width) * 2 + largestSize) / (largestSize * 2);
    *bw = std::max(1, scaleX(k));
    *bh = std::max(1, scaleY(k));
}

// The rows of the brush about the glyph's point: bh rows from -bh / 2.
int brushTop(int bh) { return -bh / 2; }
int brushBottom(int bh) { return (bh + 1) / 2 - 1; }

// Where drawChar puts the glyph's point for a character at (x, y): the library centres
// the capitals on it, so it lies a quarter of the box lower, so that the capitals,
// thickened by the brush, fill the character box from its top (h / 4 above the current
// position) to its bottom.
int glyphCentre(const char* text, int y, int h, int bh) { return y - h / 4 + gfx::textheight(text) / 2 + bh / 2; }

void requireFonts() {
    if (!fontsLoaded()) InternalError("text", 96);
}

}  // namespace

int textSizeValue(int index) { return sizeTable[static_cast<std::size_t>(std::clamp(index, 0, text_sizes - 1))]; }
int strokeWidthValue(int index) { return strokeTable[static_cast<std::size_t>(index & 3)]; }

void setTextStyle(int size, int width, int font) {
    (void)width;
    requireFonts();
    const int s = textSizeValue(size);
    gfx::settextstyle(fontNumber(font), gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
    gfx::setusercharsize(scaleX(s), 8, scaleY(s), 8);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
}

int charAdvance(char ch, int size, int width, int font) {
    int bw = 0, bh = 0;
    brush(size, width, &bw, &bh);
    setTextStyle(size, width, font);
    const char text[2] = {ch, 0};
    return (bw * 5) / 6 + gfx::textwidth(text);
}

int charHeight(char ch, int size, int width, int font) {
    int bw = 0, bh = 0;
    brush(size, width, &bw, &bh);
    setTextStyle(size, width, font);
    const char text[2] = {ch, 0};
    return bh + gfx::textheight(text);
}

void drawChar(char ch, int colour, int size, int width, int font) {
    int bw = 0, bh = 0;
    brush(size, width, &bw, &bh);
    const int advance = charAdvance(ch, size, width, font);
    const int h = charHeight('A', size, width, font);
    setTextStyle(size, width, font);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    const int x = gfx::getx(), y = gfx::gety();
    const char text[2] = {ch, 0};
    const int centre = glyphCentre(text, y, h, bh);
    hideCursor();
    // The glyph stamped at every offset of the brush, each pixel set once.
    gfx::draw_brushed_text(x, centre, text, bw, brushTop(bh), brushBottom(bh));
    busyTick(colour);
    showCursor();
    gfx::moveto(x + advance, y);
}

Box charBox(char ch, int x, int y, int size, int width, int font) {
    const int h = charHeight('A', size, width, font);
    return {x, y - h / 4, x + charAdvance(ch, size, width, font), y + (3 * h) / 4};
}

Box charExtent(char ch, int x, int y, int size, int width, int font) {
    Box extent = charBox(ch, x, y, size, width, font);
    int bw = 0, bh = 0;
    brush(size, width, &bw, &bh);
    const int h = charHeight('A', size, width, font);
    setTextStyle(size, width, font);
    const char text[2] = {ch, 0};
    const int centre = glyphCentre(text, y, h, bh);
    int l = 0, t = 0, r = 0, b = 0;
    if (gfx::brushed_text_box(text, bw, brushTop(bh), brushBottom(bh), &l, &t, &r, &b))
        union_rect(&extent.left, &extent.top, &extent.right, &extent.bottom, x + l, centre + t, x + r, centre + b);
    return extent;
}

Box lineExtent(const char* text, int left, int top, int size, int width, int font) {
    const int h = charHeight('A', size, width, font);
    Box extent{left, top, left, top + h};
    int x = left + 1;
    const int y = top + h / 4;
    for (const char* p = text; *p; ++p) {
        const Box c = charExtent(*p, x, y, size, width, font);
        union_rect(&extent.left, &extent.top, &extent.right, &extent.bottom, c.left, c.top, c.right, c.bottom);
        x += charAdvance(*p, size, width, font);
    }
    return extent;
}

Box textObjectExtent(const DrawObject* o) {
    Box extent = lineExtent(o->text(), o->left(), o->top(), o->textSize(), o->textWidth(), o->font());
    union_rect(&extent.left, &extent.top, &extent.right, &extent.bottom, o->left(), o->top(), o->right(), o->bottom());
    return extent;
}

int drawTextObject(DrawObject* o, int* clipLeft, int* clipRight) {
    const int size = o->textSize(), width = o->textWidth(), font = o->font();
    const int h = charHeight('A', size, width, font);
    setTextStyle(size, width, font);
    gfx::moveto(o->left() + 1, o->top() + h / 4);
    const bool clipped = clipLeft && clipRight;
    int drawn = 0;
    for (const char* p = o->text(); *p; ++p) {
        const int x = gfx::getx(), y = gfx::gety();
        const int last = x + charAdvance(*p, size, width, font) - 1;
        if (!clipped || (*clipLeft <= last && *clipRight >= x)) {
            gfx::moveto(x, y);
            drawChar(*p, o->colour(), size, width, font);
            ++drawn;
            if (clipped) {
                *clipLeft = std::min(*clipLeft, x);
                *clipRight = std::max(*clipRight, last);
            }
        } else {
            gfx::moveto(last + 1, y);
        }
    }
    if (drawn > 0) cleanMargins();
    return drawn;
}

namespace {

// The columns a letter of a text object covers: its advance and its ink.
struct Letter {
    int x, last;      // its advance
    int from, to;     // with its ink
};

template <class Visit>
void forEachLetter(const DrawObject* o, Visit&& visit) {
    const int size = o->textSize(), width = o->textWidth(), font = o->font();
    const int h = charHeight('A', size, width, font);
    const int y = o->top() + h / 4;
    int x = o->left() + 1;
    for (const char* p = o->text(); *p; ++p) {
        const int last = x + charAdvance(*p, size, width, font) - 1;
        const Box ink = charExtent(*p, x, y, size, width, font);
        visit(Letter{x, last, std::min(x, ink.left), std::max(last, ink.right)});
        x = last + 1;
    }
}

}  // namespace

int redrawTextLetters(DrawObject* o, int* left, int* right) {
    // The letters whose ink meets the columns, as the range of their advances.
    int from = 0, to = -1;
    forEachLetter(o, [&](const Letter& c) {
        if (c.from > *right || c.to < *left) return;
        if (to < from) from = c.x;
        to = c.last;
    });
    if (to < from) return 0;
    const int drawn = drawTextObject(o, &from, &to);
    forEachLetter(o, [&](const Letter& c) {
        if (c.last < from || c.x > to) return;
        *left = std::min(*left, c.from);
        *right = std::max(*right, c.to);
    });
    return drawn;
}

void textExtent(DrawObject* o) {
    const int size = o->textSize(), width = o->textWidth(), font = o->font();
    int right = o->left();
    for (const char* p = o->text(); *p; ++p) right += charAdvance(*p, size, width, font);
    o->setField(record::right, right);
    o->setField(record::bottom, o->top() + charHeight('A', size, width, font));
}
