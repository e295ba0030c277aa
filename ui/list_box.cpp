// The list box: its size, its frame with the optional scroll bar and its rows (the
// selected one as a bar in the foreground colour), its reset, its moves (one row up or
// down, scrolling by one row at the edges, and jumps) and the mouse on its rows and its
// scroll bar. A one-row scroll moves the pixels of the rows that stay.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

using namespace window_detail;

// A triangle outline in an arrow box: tip a quarter of the box height from the side it
// points to, base at three quarters, across the middle half of the box.
void draw_arrow(int bx, int by, int bw, int bh, bool up, int colour) {
    int tipY = up ? by + bh / 4 : by + 3 * bh / 4;
    int baseY = up ? by + 3 * bh / 4 : by + bh / 4;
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
RowArea row_area(const Window* window, const ListBox* list, int r) {
    const int rowH = window_detail::list_row_height();
    const int listTop = window->y + list->y;
    int top = std::max(listTop + r * rowH, listTop + 1);
    int bottom = std::min(listTop + (r + 1) * rowH - 1, listTop + list->h - 2);
    return {window->x + list->x + 1, top, list->innerWidth - 2, bottom - top + 1};
}

void draw_row(Window* window, ListBox* list, int item, const char* text, bool selected) {
    const int r = item - list->top;
    const int rowH = window_detail::list_row_height();
    const int rowY = window->y + list->y + r * rowH;
    RowArea area = row_area(window, list, r);
    fill_rect(area.x, area.y, area.w, area.h, window->bg, window->bg, 0);
    if (selected) fill_rect(area.x, rowY + 1, list->innerWidth - 2, rowH - 2, window->fg, window->fg, 0);
    char cut[256];
    std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(std::clamp(list->maxChars, 0, 255)));
    std::memcpy(cut, text, n);
    cut[n] = '\0';
    window_detail::draw_text(window->x + list->x + char_width(), rowY + rowH / 2, cut, selected ? window->bg : window->fg);
}


// A move of the selection empties the entry of a window whose list asks for it.
void apply_entry_link(Window* window, ListBox* list) {
    TextEntry* entry = window->entry;
    if (!entry || !list->entryLink || !entry->buffer || entry->buffer[0] == '\0') return;
    entry_blank_cursor(window);
    set_entry_text(window, entry, "");
}

// Moves the image of the rows that stay by one row; false when it cannot be saved.
bool shift_rows(Window* window, ListBox* list, int delta) {
    const int rowH = list_row_height();
    const int left = window->x + list->x + 1, right = left + list->innerWidth - 3;
    const int innerTop = window->y + list->y + 1, innerBottom = window->y + list->y + list->h - 2;
    if (list->rows < 2) return false;
    const int srcTop = delta > 0 ? innerTop + rowH : innerTop;
    const int srcBottom = delta > 0 ? innerBottom : innerBottom - rowH;
    const unsigned size = gfx::imagesize(left, srcTop, right, srcBottom);
    if (size == 0) return false;
    void* image = heap::alloc(size);
    if (!image) return false;
    mouse_hide();
    gfx::getimage(left, srcTop, right, srcBottom, image);
    gfx::putimage(left, srcTop - delta * rowH, image, gfx::COPY_PUT);
    heap::free(image);
    const int exposedTop = delta > 0 ? innerBottom - rowH + 1 : innerTop;
    fill_rect(left, exposedTop, list->innerWidth - 2, rowH, window->bg, window->bg, 0);
    mouse_show();
    return true;
}

// Scrolls the rows by one (delta +1: the rows move up); top changes in any case.
void scroll_by_one(Window* window, ListBox* list, int delta) {
    list_draw_item_as(window, list, list->selection, false);
    list->top += delta;
    if (delta < 0) {
        --list->selection;
        // The row that left the view at the bottom is no longer drawn.
        list->bottom = std::min(list->bottom, list->top + list->rows);
    } else if (list->itemText && list->itemText(list->bottom)) {
        ++list->selection;
        ++list->bottom;
    }
    if (!shift_rows(window, list, delta)) {
        list_draw_rows(window, list);
        return;
    }
    list_draw_item(window, list, list->selection);
    if (list->bottom < list->top + list->rows) list_draw_item(window, list, list->bottom - 1);
}

}  // namespace

namespace window_detail {

int list_item_count(const ListBox* list) { return list->itemCount ? list->itemCount() : 0; }

void list_draw_frame(Window* window, ListBox* list) {
    window_outline_rect(window, list->x, list->y, list->w, list->h, window->fg);
    if (!list->scrollBar) return;
    const int barW = scale_x(32), boxH = scale_y(32);
    const int barX = list->x + list->w - barW;
    window_outline_rect(window, barX, list->y, barW, list->h, window->fg);
    window_outline_rect(window, barX, list->y, barW, boxH, window->fg);
    window_outline_rect(window, barX, list->y + list->h - boxH, barW, boxH, window->fg);
    draw_arrow(window->x + barX, window->y + list->y, barW, boxH, true, window->fg);
    draw_arrow(window->x + barX, window->y + list->y + list->h - boxH, barW, boxH, false, window->fg);
}

void list_draw_rows(Window* window, ListBox* list) {
    fill_rect(window->x + list->x + 1, window->y + list->y + 1, list->innerWidth - 2, list->h - 2, window->bg, window->bg, 0);
    int drawn = 0;
    while (drawn < list->rows) {
        const int item = list->top + drawn;
        const char* text = list->itemText ? list->itemText(item) : nullptr;
        if (!text) break;
        draw_row(window, list, item, text, item == list->selection);
        ++drawn;
    }
    list->bottom = list->top + drawn;
}

void list_draw_item_as(Window* window, ListBox* list, int item, bool selected) {
    if (item < list->top || item >= list->top + list->rows || !list->itemText) return;
    if (const char* text = list->itemText(item)) draw_row(window, list, item, text, selected);
}

void list_draw_item(Window* window, ListBox* list, int item) {
    list_draw_item_as(window, list, item, item == list->selection);
}

void list_one_up(Window* window, ListBox* list) {
    if (list->selection > list->top) {
        --list->selection;
        list_draw_item(window, list, list->selection + 1);
        list_draw_item(window, list, list->selection);
    } else if (list->top > 0) {
        scroll_by_one(window, list, -1);
    }
    apply_entry_link(window, list);
}

void list_one_down(Window* window, ListBox* list) {
    if (list->selection < list->bottom - 1) {
        ++list->selection;
        list_draw_item(window, list, list->selection - 1);
        list_draw_item(window, list, list->selection);
    } else if (list->scrollBar && list->top + 1 < list->bottom) {
        scroll_by_one(window, list, 1);
    }
    apply_entry_link(window, list);
}

void list_jump(Window* window, ListBox* list, int n) {
    n = std::clamp(n, 0, std::max(list_item_count(list) - 1, 0));
    if (n != list->top || n != list->selection) {
        list->top = list->selection = n;
        list_draw_rows(window, list);
    }
    apply_entry_link(window, list);
}

void list_select(Window* window, ListBox* list, int item) {
    if (item >= list->bottom || item == list->selection) return;
    const int old = list->selection;
    list->selection = item;
    list_draw_item(window, list, old);
    list_draw_item(window, list, item);
    apply_entry_link(window, list);
}

}  // namespace window_detail

namespace {

void measure_list(Control* c) {
    auto* l = static_cast<ListBox*>(c);
    l->w = char_width() * (l->maxChars + 2) + (l->scrollBar ? scale_x(32) : 0);
    l->h = window_detail::list_row_height() * l->rows;
}

void draw_list(Window* window, Control* control, Colours) {
    auto* list = static_cast<ListBox*>(control);
    window_detail::list_draw_frame(window, list);
    window_detail::list_draw_rows(window, list);
}

void reset_list(Window* window, Control* c) {
    auto* l = static_cast<ListBox*>(c);
    l->selection = window->initialSelection;
    l->top = std::max(0, l->selection - (l->rows - 1));
    l->bottom = 0;
    l->innerWidth = l->scrollBar ? l->w - scale_x(32) : l->w;
}

bool mouse_on_list(Window* window, Control* control, int event, int x, int y) {
    auto* list = static_cast<ListBox*>(control);
    const int lx = x - list->x, ly = y - list->y;
    if (lx >= list->innerWidth) {
        const int boxH = scale_y(32);
        if (ly < boxH)
            list_one_up(window, list);
        else if (ly >= list->h - boxH)
            list_one_down(window, list);
        else if (event != EV_HELD)
            list_jump(window, list, ly < list->h / 2 ? list->selection - list->rows + 1 : list->selection + list->rows - 1);
        return false;
    }
    const int item = list->top + ly / list_row_height();
    if (event == EV_DOUBLE_CLICK && item == list->selection)
        return window->defaultButton && press_button(window, window->defaultButton);
    if (event == EV_HELD) return false;
    list_select(window, list, item);
    return false;
}

}  // namespace

namespace window_detail {

const ControlOps list_ops = {measure_list, draw_list, reset_list, mouse_on_list};

}  // namespace window_detail
