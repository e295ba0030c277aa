// The shapes of stroked letters: their advance, height, box and ink, from the size and
// stroke width tables and the registered fonts, for a line and for a text object.
#include "draw/model/text_shapes.h"

#include <algorithm>
#include <array>

#include "core/internal_error.h"
#include "draw/model/draw_object.h"
#include "draw/model/stroked_fonts.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// In increasing order; the last entry must stay equal to largestSize, because letterBrush divides
// by that constant.
constexpr std::array<int, text_sizes> sizeTable = {8, 10, 12, 14, 17, 20, 23, 26, 30, 34, 38, 42, 47, 52, 58, 64, 70, 76};
constexpr std::array<int, 4> strokeTable = {13, 20, 27, 38};
static_assert(sizeTable.size() == 18 && strokeTable.size() == 4);
constexpr int largestSize = 76;

// Scales a length given for a screen 640 wide, rounded to the nearest pixel: at width 640 v stays
// v, at width 800 a v of 10 gives (16000 + 640) / 1280 = 13.
int scaleX(int v) { return (2 * screen_width() * v + 640) / 1280; }
int scaleY(int v) { return (2 * screen_height() * v + 480) / 960; }

void requireFonts() {
    if (!fontsLoaded()) InternalError("text", 96);
}

}  // namespace

void letterBrush(int size, int width, int* bw, int* bh) {
    // S x T / 76 rounded to nearest: the smallest letters with the thinnest stroke give (8 * 13 *
    // 2 + 76) / 152 = 1, the largest with the thickest (76 * 38 * 2 + 76) / 152 = 38. The scaled
    // result is then held to at least one pixel.
    const int k = (textSizeValue(size) * strokeWidthValue(width) * 2 + largestSize) / (largestSize * 2);
    *bw = std::max(1, scaleX(k));
    *bh = std::max(1, scaleY(k));
}

// Division truncates towards zero, so the two functions span exactly bh rows: bh 5 gives -2..2, bh
// 4 gives -2..1.
int brushTop(int bh) { return -bh / 2; }
int brushBottom(int bh) { return (bh + 1) / 2 - 1; }

// Measures in the current font, so setTextStyle must come first. With y 100, bh 4 and a capital 20
// high, h is 24 and the point is 100 - 6 + 10 + 2 = 106; the thickened glyph then starts at 106 -
// 10 - 2 = 94, the box's top.
int glyphCentre(const char* text, int y, int h, int bh) { return y - h / 4 + gfx::textheight(text) / 2 + bh / 2; }

int textSizeValue(int index) { return sizeTable[static_cast<std::size_t>(std::clamp(index, 0, text_sizes - 1))]; }
// The index wraps instead of being clamped as the size is: 5 picks entry 1.
int strokeWidthValue(int index) { return strokeTable[static_cast<std::size_t>(index & 3)]; }

void setTextStyle(int size, int width, int font) {
    (void)width;
    requireFonts();
    const int s = textSizeValue(size);
    gfx::settextstyle(fontNumber(font), gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
    // The tabled size over 8 is the magnification: on a 640 x 480 screen size index 0 gives 8/8
    // and the last 76/8.
    gfx::setusercharsize(scaleX(s), 8, scaleY(s), 8);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
}

int charAdvance(char ch, int size, int width, int font) {
    int bw = 0, bh = 0;
    letterBrush(size, width, &bw, &bh);
    setTextStyle(size, width, font);
    const char text[2] = {ch, 0};
    // The brush adds five sixths of its width to the glyph's own, so a brush 6 wide adds 5 pixels.
    return (bw * 5) / 6 + gfx::textwidth(text);
}

int charHeight(char ch, int size, int width, int font) {
    int bw = 0, bh = 0;
    letterBrush(size, width, &bw, &bh);
    setTextStyle(size, width, font);
    const char text[2] = {ch, 0};
    return bh + gfx::textheight(text);
}

Box charBox(char ch, int x, int y, int size, int width, int font) {
    // The height of "A" serves for every character, so letters of one line share top and bottom.
    const int h = charHeight('A', size, width, font);
    return {x, y - h / 4, x + charAdvance(ch, size, width, font), y + (3 * h) / 4};
}

Box charExtent(char ch, int x, int y, int size, int width, int font) {
    Box extent = charBox(ch, x, y, size, width, font);
    int bw = 0, bh = 0;
    letterBrush(size, width, &bw, &bh);
    const int h = charHeight('A', size, width, font);
    setTextStyle(size, width, font);
    const char text[2] = {ch, 0};
    const int centre = glyphCentre(text, y, h, bh);
    int l = 0, t = 0, r = 0, b = 0;
    // The ink box comes back relative to the glyph point, hence the offsets x and centre. On false
    // the extent stays the character box.
    if (gfx::brushed_text_box(text, bw, brushTop(bh), brushBottom(bh), &l, &t, &r, &b))
        union_rect(&extent.left, &extent.top, &extent.right, &extent.bottom, x + l, centre + t, x + r, centre + b);
    return extent;
}

Box lineExtent(const char* text, int left, int top, int size, int width, int font) {
    const int h = charHeight('A', size, width, font);
    Box extent{left, top, left, top + h};
    int x = left + 1;
    // charBox subtracts the same h / 4 again, so the letters' boxes start exactly at top. An empty
    // string gives a box of no width but full height.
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

void textExtent(DrawObject* o) {
    const int size = o->textSize(), width = o->textWidth(), font = o->font();
    int right = o->left();
    for (const char* p = o->text(); *p; ++p) right += charAdvance(*p, size, width, font);
    o->setField(record::right, right);
    o->setField(record::bottom, o->top() + charHeight('A', size, width, font));
}
