// Text objects: one line of stroked letters, each stamped bw x bh times with the brush of
// its stroke width, drawn whole or by the whole characters that meet a clip range.
#include <algorithm>
#include <array>

#include "core/internal_error.h"
#include "draw/cursor.h"
#include "draw/draw_object.h"
#include "draw/drawing_screen.h"
#include "draw/text_objects.h"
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
    // The library centres the capitals on the point it is given. They are drawn a
    // quarter of the box lower, so that the capitals, thickened by the brush, fill the
    // character box from its top (h / 4 above the current position) to its bottom.
    const int centre = y - h / 4 + gfx::textheight(text) / 2 + bh / 2;
    hideCursor();
    for (int i = 0; i < bw; ++i)
        for (int j = -bh / 2; j <= (bh + 1) / 2 - 1; ++j) {
            gfx::outtextxy(x + i, centre + j, text);
            busyTick(colour);
        }
    showCursor();
    gfx::moveto(x + advance, y);
}

Box charBox(char ch, int x, int y, int size, int width, int font) {
    const int h = charHeight('A', size, width, font);
    return {x, y - h / 4, x + charAdvance(ch, size, width, font), y + (3 * h) / 4};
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

void textExtent(DrawObject* o) {
    const int size = o->textSize(), width = o->textWidth(), font = o->font();
    int right = o->left();
    for (const char* p = o->text(); *p; ++p) right += charAdvance(*p, size, width, font);
    o->setField(record::right, right);
    o->setField(record::bottom, o->top() + charHeight('A', size, width, font));
}
