// Text objects on the screen: one line of stroked letters, each stamped bw x bh times
// with the brush of its stroke width, drawn whole or by the whole characters that meet a
// clip range; and the fonts loaded with their message.
#include <algorithm>

#include "draw/model/draw_object.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/busy_clock.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/screen/text_objects.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

void fontMessage() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(31, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
}

}  // namespace

int loadFonts() { return readFonts(fontMessage); }

void drawChar(char ch, int colour, int size, int width, int font) {
    int bw = 0, bh = 0;
    letterBrush(size, width, &bw, &bh);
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
