// List moves: one row up or down (scrolling by one row at the edges), jumps, and a
// selection by the mouse. A one-row scroll moves the pixels of the rows that stay.
#include <algorithm>
#include <cstdint>

#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

using namespace window_detail;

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
