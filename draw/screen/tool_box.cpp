// The nine icons of the tool box, drawn inside their cells.
#include <array>

#include "draw/screen/drawing_screen.h"
#include "draw/screen/tool_box.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// A cell's place and size in pixels. The inner square runs from a quarter to three quarters of
// each side; multiplying by 3 before dividing keeps the rounding small: w = 30 puts x2 at x + 22,
// not x + 21.
struct Cell {
    int x, y, w, h;
    // The inner square.
    int x1() const { return x + w / 4; }
    int x2() const { return x + (3 * w) / 4; }
    int y1() const { return y + h / 4; }
    int y2() const { return y + (3 * h) / 4; }
};

int iconColour() { return drawingLayout().iconColour; }
// When num_colors() gives 3 the outline is ui_white(); otherwise it has the fill's colour and
// merges with it.
int outlineColour() { return num_colors() == 3 ? ui_white() : iconColour(); }

void useIconColours() { set_colors(outlineColour(), iconColour(), gfx::SOLID_LINE, gfx::NORM_WIDTH); }

void fillInnerSquare(const Cell& c) {
    // The first corner is repeated to close the outline, so four corners count as five points.
    const int p[] = {c.x1(), c.y1(), c.x1(), c.y2(), c.x2(), c.y2(), c.x2(), c.y1(), c.x1(), c.y1()};
    gfx::fillpoly(5, p);
}

void letter(const Cell& c, const char* text) {
    // The far edges are inclusive, hence the - 1. The text size follows the screen: 480 lines give
    // 2, 200 lines give 1.
    text_centred_in_box(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, text, iconColour(), screen_height() / 175);
}

void ellipseIcon(const Cell& c) {
    useIconColours();
    gfx::fillellipse(c.x + c.w / 2, c.y + c.h / 2, c.w / 4, c.h / 4);
}

void rectangleIcon(const Cell& c) {
    useIconColours();
    fillInnerSquare(c);
}

void polygonIcon(const Cell& c) {
    useIconColours();
    const int p[] = {c.x + c.w / 2, c.y1(), c.x2(), c.y2(), c.x1(), c.y2(), c.x + c.w / 2, c.y1()};
    gfx::fillpoly(4, p);
}

void freehandIcon(const Cell& c) {
    useIconColours();
    // A lopsided four-sided shape: in a 40 x 40 cell at (0, 0) the corners are (10, 10), (5, 30),
    // (30, 30) and (35, 15).
    const int p[] = {c.x1(), c.y1(), c.x1() - c.w / 8, c.y2(), c.x2(), c.y2(), c.x2() + c.w / 8, c.y1() + c.h / 8,
                     c.x1(), c.y1()};
    gfx::fillpoly(5, p);
}

void textIcon(const Cell& c) { letter(c, "A"); }

void lineIcon(const Cell& c) {
    useIconColours();
    // A sliver two pixels wide at both ends, running from the inner square's top left to its
    // bottom right.
    const int p[] = {c.x1(), c.y1(), c.x1() + 1, c.y1(), c.x2(), c.y2(), c.x2() - 1, c.y2(), c.x1(), c.y1()};
    gfx::fillpoly(5, p);
}

void selectIcon(const Cell& c) {
    set_colors(ui_white(), 0, gfx::DOTTED_LINE, gfx::NORM_WIDTH);
    fillInnerSquare(c);
}

void commandsIcon(const Cell& c) { letter(c, "?"); }

void fileMenuIcon(const Cell& c) {
    useIconColours();
    fillInnerSquare(c);
    // Changed only after the square is filled, because fillInnerSquare draws in the current
    // colours. The ellipse then leaves a hole of colour 0 in its middle.
    set_colors(0, 0, gfx::SOLID_LINE, gfx::NORM_WIDTH);
    gfx::fillellipse(c.x + c.w / 2, c.y + c.h / 2, c.w / 8, c.h / 8);
}

// by cell: ellipse, rectangle, polygon, freehand, text, line, select, commands, file menu
constexpr std::array<void (*)(const Cell&), tool_cells> icons = {
    ellipseIcon, rectangleIcon, polygonIcon, freehandIcon, textIcon, lineIcon, selectIcon, commandsIcon, fileMenuIcon,
};
// Were tool_cells larger than the list, the missing entries would be null pointers, and calling
// one would crash.
static_assert(icons.size() == 9);

}  // namespace

void drawToolCellContent(const GridBox& box, int cell, int x, int y) {
    // A cell number outside the table draws nothing.
    if (cell < 0 || cell >= tool_cells) return;
    icons[static_cast<std::size_t>(cell)](Cell{x, y, box.cellWidth, box.cellHeight});
}
