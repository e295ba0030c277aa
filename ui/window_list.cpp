// Drawing a list: its frame with the optional scroll bar, and its rows, the selected one
// as a bar in the foreground colour.
#include <algorithm>
#include <cstring>

#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// A triangle outline in an arrow box: tip a quarter of the box height from the side it
// points to, base at three quarters, across the middle half of the box.
void draw_arrow(int bx, int by, int bw, int bh, bool up, int colour) {
    int tipY = up ? by + bh / 4 : by + 3 * bh / 4;
    int baseY = up ? by + 3 * bh / 4 : by + bh / 4;
    // The fourth point repeats the first to close the outline. For a 32 x 32 box at the origin
    // pointing up, the tip is (16, 8) and the base runs from (8, 24) to (24, 24).
    const int points[8] = {bx + bw / 2, tipY, bx + bw / 4, baseY, bx + 3 * bw / 4, baseY, bx + bw / 2, tipY};
    mouse_hide();
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::drawpoly(4, points);
    mouse_show();
}

// Row r's area inside the frame.
struct RowArea {
    int x, y, w, h;
};
// The first and last rows are trimmed so that filling them does not overwrite the frame. With the
// list at 100, rows of 16 and a height of 64, row 0 covers 101 to 115 and row 3 covers 148 to 162.
RowArea row_area(const Window* window, const ListBox* list, int r) {
    const int rowH = window_detail::list_row_height();
    const int listTop = window->y + list->y;
    int top = std::max(listTop + r * rowH, listTop + 1);
    int bottom = std::min(listTop + (r + 1) * rowH - 1, listTop + list->h - 2);
    return {window->x + list->x + 1, top, list->innerWidth - 2, bottom - top + 1};
}

// The item must lie in the visible range, since its row is simply its distance from list->top.
void draw_row(Window* window, ListBox* list, int item, const char* text, bool selected) {
    const int r = item - list->top;
    const int rowH = window_detail::list_row_height();
    const int rowY = window->y + list->y + r * rowH;
    RowArea area = row_area(window, list, r);
    // Clearing the row first removes an earlier selection bar and the old text.
    fill_rect(area.x, area.y, area.w, area.h, window->bg, window->bg, 0);
    if (selected) fill_rect(area.x, rowY + 1, list->innerWidth - 2, rowH - 2, window->fg, window->fg, 0);
    char cut[256];
    // The limit of 255 leaves room for the terminator in cut. Copying lets the text be shortened
    // without touching the string that itemText returned.
    std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(std::clamp(list->maxChars, 0, 255)));
    std::memcpy(cut, text, n);
    cut[n] = '\0';
    window_detail::draw_text(window->x + list->x + char_width(), rowY + rowH / 2, cut, selected ? window->bg : window->fg);
}

}  // namespace

namespace window_detail {

// A list without a counting callback is treated as empty.
int list_item_count(const ListBox* list) { return list->itemCount ? list->itemCount() : 0; }

void list_draw_frame(Window* window, ListBox* list) {
    window_outline_rect(window, list->x, list->y, list->w, list->h, window->fg);
    if (!list->scrollBar) return;
    const int barW = scale_x(32), boxH = scale_y(32);
    // The bar lies inside the list's own width, at its right edge, where measure_list added room
    // for it.
    const int barX = list->x + list->w - barW;
    window_outline_rect(window, barX, list->y, barW, list->h, window->fg);
    window_outline_rect(window, barX, list->y, barW, boxH, window->fg);
    window_outline_rect(window, barX, list->y + list->h - boxH, barW, boxH, window->fg);
    draw_arrow(window->x + barX, window->y + list->y, barW, boxH, true, window->fg);
    draw_arrow(window->x + barX, window->y + list->y + list->h - boxH, barW, boxH, false, window->fg);
}

// Relies on innerWidth, top and selection, so reset_list must have run since the layout.
void list_draw_rows(Window* window, ListBox* list) {
    // The whole interior is cleared, because the new view may have fewer rows than the last one.
    fill_rect(window->x + list->x + 1, window->y + list->y + 1, list->innerWidth - 2, list->h - 2, window->bg, window->bg, 0);
    int drawn = 0;
    while (drawn < list->rows) {
        const int item = list->top + drawn;
        const char* text = list->itemText ? list->itemText(item) : nullptr;
        // A null text marks the end of the items, so itemText has to return null for an index past
        // the last one.
        if (!text) break;
        draw_row(window, list, item, text, item == list->selection);
        ++drawn;
    }
    // bottom is one past the last item drawn: from top 3 with five rows it becomes 8.
    list->bottom = list->top + drawn;
}

// Taking the selected state as an argument lets a caller draw an item either way without changing
// list->selection. Items outside the view are ignored.
void list_draw_item_as(Window* window, ListBox* list, int item, bool selected) {
    if (item < list->top || item >= list->top + list->rows || !list->itemText) return;
    if (const char* text = list->itemText(item)) draw_row(window, list, item, text, selected);
}

void list_draw_item(Window* window, ListBox* list, int item) {
    list_draw_item_as(window, list, item, item == list->selection);
}

}  // namespace window_detail
