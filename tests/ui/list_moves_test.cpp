// List moves by key and by mouse: one row at the edges, jumps, one-row scrolling to
// the last item, the stale bottom after scrolling up, and the entry link.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/toolkit_fixture.h"

namespace {

// Read by both callbacks below and set by the ListDialog constructor, so two dialogs of different
// lengths cannot be open at the same time.
int itemCount = 20;
// Gives null outside the list. An item has a buffer of its own, so a text stays valid while others
// are fetched; the table limits a list to 100 items.
const char* item_text(int i) {
    static char names[100][16];
    if (i < 0 || i >= itemCount) return nullptr;
    std::snprintf(names[i], sizeof names[i], "Item %02d", i);
    return names[i];
}
int item_count() { return itemCount; }

// An open window with a list, two buttons and, on request, a name entry. The window and the focus
// ring hold pointers to the members, so the object must stay where it was built; the destructor
// closes the window.
struct ListDialog {
    // Room for the 20 characters given to make_entry and the closing null. Tests read the entry's
    // text straight from here.
    char name[21] = "";
    ListBox list;
    TextEntry entry = make_entry("Name:", 8, 20, name);
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    Window window;

    ListDialog(int items, int rows, int scrollBar, bool withEntry = false) {
        itemCount = items;
        // The last argument is the entry link: with 1, a move in the list empties the entry.
        list = make_list(rows, 10, scrollBar, item_text, item_count, withEntry ? 1 : 0);
        window.columns = 2;
        window.list = &list;
        window.cancelButton = &cancel;
        window.defaultButton = &okay;
        window.focus = &okay;
        if (withEntry) {
            window.entry = &entry;
            set_window_column(&window, 0, {&list, &entry});
        } else {
            set_window_column(&window, 0, {&list});
        }
        set_window_column(&window, 1, {&okay, &cancel});
        // The list is not in the ring and the focus starts on Okay, yet the arrow keys in these
        // tests still move the list's selection.
        link_focus_ring({&okay, &cancel});
        // Layout comes after the columns are filled and before the opening; the tests compute
        // their mouse positions from the coordinates it leaves in the window and the list.
        window_layout(&window);
        window_open(&window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    }
    ~ListDialog() { window_close(&window, nullptr); }
};

class ListMoves : public Toolkit {
protected:
    void SetUp() override { boot({.mode = 5}); }
};

TEST_F(ListMoves, KeysMoveTheSelection) {
    struct Row {
        const char* what;
        int items, rows, scrollBar;
        std::vector<int> keys;
        // The bottom is one past the last item shown: five rows from item 0 give top 0 and bottom
        // 5. It stops at the item count, so top 19 of 20 items gives 20, not 24.
        int selection, top, bottom;
    };
    // A single step scrolls by one row when it leaves the rows shown: of six Downs, four reach the
    // last row and two scroll, giving top 2. Jumps and pages put the new item in the first row
    // instead. A page is one less than the rows: from item 1, Page Down goes to 1 + 4 = 5, and
    // from 19, Page Up goes to 15.
    const Row rows[] = {
        {"down three", 20, 5, 1, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, 3, 0, 5},
        {"up at the first item", 20, 5, 1, {KEY_UP, KEY_UP}, 0, 0, 5},
        {"down past the last row scrolls", 20, 5, 1, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 6, 2, 7},
        {"down then up scrolls back", 20, 5, 1,
         {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP}, 0, 0, 5},
        {"no scrolling without a scroll bar", 20, 5, 0, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 4, 0, 5},
        {"home", 20, 5, 1, {KEY_DOWN, KEY_DOWN, KEY_HOME}, 0, 0, 5},
        {"end shows the last item in the first row", 20, 5, 1, {KEY_END}, 19, 19, 20},
        {"end without scroll bar", 12, 12, 0, {KEY_END}, 11, 11, 12},
        {"up after end scrolls", 20, 5, 1, {KEY_END, KEY_UP}, 18, 18, 20},
        {"down after end stays", 20, 5, 1, {KEY_END, KEY_DOWN}, 19, 19, 20},
        {"page down", 20, 5, 1, {KEY_DOWN, KEY_PGDN}, 5, 5, 10},
        {"page down near the end", 20, 5, 1, {KEY_END, KEY_UP, KEY_UP, KEY_PGDN}, 19, 19, 20},
        {"page up near the start", 20, 5, 1, {KEY_DOWN, KEY_DOWN, KEY_PGUP}, 0, 0, 5},
        {"page up", 20, 5, 1, {KEY_END, KEY_PGUP}, 15, 15, 20},
        {"a jump to where it is changes nothing", 20, 5, 1, {KEY_HOME}, 0, 0, 5},
    };
    for (const Row& r : rows) {
        ListDialog d(r.items, r.rows, r.scrollBar);
        for (int k : r.keys) keys({k});
        // Esc ends the run with 27; without it window_run would go on waiting once the moves are
        // used up.
        keys({KEY_ESC});
        // A value no row expects, so a selection that window_run fails to store shows up.
        int selection = -1;
        EXPECT_EQ(window_run(&d.window, &selection, nullptr, nullptr), 27) << r.what;
        EXPECT_EQ(selection, r.selection) << r.what;
        EXPECT_EQ(d.list.top, r.top) << r.what;
        EXPECT_EQ(d.list.bottom, r.bottom) << r.what;
    }
}

TEST_F(ListMoves, AScrollBarListScrollsUntilOnlyItsLastItemIsLeft) {
    ListDialog d(7, 5, 1);
    // Four Downs reach the last row, the fifth and sixth scroll: the selection is 6 and the top 2.
    keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
    window_run(&d.window, nullptr, nullptr, nullptr);
    EXPECT_EQ(d.list.selection, 6);
    EXPECT_EQ(d.list.top, 2);
    // At the last item every Down scrolls the rows up without moving the selection.
    const int expectedTop[] = {3, 4, 5, 6, 6};
    // The dialog keeps its list state between runs, so each turn goes on from the top the previous
    // one left. The repeated 6 shows that scrolling stops when item 6 stands alone.
    for (int top : expectedTop) {
        keys({KEY_DOWN, KEY_ESC});
        window_run(&d.window, nullptr, nullptr, nullptr);
        EXPECT_EQ(d.list.selection, 6);
        EXPECT_EQ(d.list.top, top);
        EXPECT_EQ(d.list.bottom, 7);
    }
}

TEST_F(ListMoves, AfterScrollingUpTheSelectionStaysInsideTheList) {
    ListDialog d(10, 5, 1);
    // Item 5 in the first row, the list full to item 9; one up scrolls item 9 out.
    keys({KEY_DOWN, KEY_PGDN, KEY_UP, KEY_ESC});
    window_run(&d.window, nullptr, nullptr, nullptr);
    ASSERT_EQ(d.list.top, 4);
    ASSERT_EQ(d.list.selection, 4);
    // Top 4 and five rows give 9. With the bottom left at 10, the list would seem to have a sixth
    // row, and Down could select item 9 below its edge.
    EXPECT_EQ(d.list.bottom, 9);
    // Down to the last row and beyond: the list scrolls instead of selecting below it.
    keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
    window_run(&d.window, nullptr, nullptr, nullptr);
    // From item 4, four Downs reach item 8 in the last row; the fifth has to scroll, which moves
    // the top to 5 and the bottom back to 10.
    EXPECT_EQ(d.list.selection, 9);
    EXPECT_EQ(d.list.top, 5);
    EXPECT_EQ(d.list.bottom, 10);
}

// The list's pixels, to compare a one-row scroll with a full redraw.
std::vector<uint8_t> list_pixels(const ListDialog& d) {
    std::vector<uint8_t> pixels;
    // The list's position is relative to its window, so both offsets are added to get screen
    // pixels.
    for (int y = d.window.y + d.list.y; y < d.window.y + d.list.y + d.list.h; ++y)
        for (int x = d.window.x + d.list.x; x < d.window.x + d.list.x + d.list.w; ++x) pixels.push_back(vga::get_pixel(x, y));
    return pixels;
}

TEST_F(ListMoves, AOneRowScrollLooksLikeAFullRedraw) {
    // Three kinds of scroll: up at a full list's last row, down into a list that End left with one
    // item, and down in a full list, where the lowest item must drop out.
    for (const std::vector<int>& moves : {std::vector<int>{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
                                          std::vector<int>{KEY_END, KEY_UP, KEY_UP},
                                          std::vector<int>{KEY_DOWN, KEY_PGDN, KEY_UP}}) {
        ListDialog d(20, 5, 1);
        for (int k : moves) keys({k});
        keys({KEY_ESC});
        window_run(&d.window, nullptr, nullptr, nullptr);
        // Copied before draw_control paints over what the scroll left on the screen.
        const std::vector<uint8_t> scrolled = list_pixels(d);
        draw_control(&d.window, &d.list);
        EXPECT_EQ(scrolled, list_pixels(d));
    }
}

TEST_F(ListMoves, WithoutMemoryTheRowsAreRedrawnInFull) {
    // The dialog is opened before the heap is emptied, so that the shortage meets the scrolling
    // and not the opening.
    ListDialog d(20, 5, 1);
    std::vector<void*> taken;
    while (void* block = heap::alloc(256)) taken.push_back(block);
    // The fifth Down is the one that scrolls, from top 0 to 1, while no block of 256 bytes can be
    // had.
    keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
    window_run(&d.window, nullptr, nullptr, nullptr);
    for (void* block : taken) heap::free(block);
    EXPECT_EQ(d.list.top, 1);
    const std::vector<uint8_t> scrolled = list_pixels(d);
    draw_control(&d.window, &d.list);
    EXPECT_EQ(scrolled, list_pixels(d));
}

TEST_F(ListMoves, TheMousePicksRowsAndWorksTheScrollBar) {
    ListDialog d(20, 5, 1);
    // Rows are 12 pixels high, so a click at 3 * 12 + 5 = 41 falls in row 3, which covers 36 to
    // 47.
    const int rowH = 12, x = d.window.x + d.list.x + 20, y = d.window.y + d.list.y;
    // Four pixels inside the right edge lies on the scroll bar: near its ends are the arrows, and
    // 20 pixels from an end is the part that pages.
    const int barX = d.window.x + d.list.x + d.list.w - 4;
    auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py) + "\n"; };
    struct Row {
        const char* what;
        std::string actions;
        int selection, top;
    };
    // After End, item 19 stands alone in the first row, so a click in row 2 meets an empty place.
    // Paging by mouse uses the same step of 4 as the keys: 0 to 4, and 19 to 15.
    const Row rows[] = {
        {"a click on a row", "click " + at(x, y + 3 * rowH + 5), 3, 0},
        {"a click below the last item does nothing", "key End\nclick " + at(x, y + 2 * rowH + 5), 19, 19},
        {"the bottom arrow", "click " + at(barX, y + d.list.h - 3) + "click " + at(barX, y + d.list.h - 3), 2, 0},
        {"the top arrow", "key End\nclick " + at(barX, y + 3), 18, 18},
        {"the lower part of the bar pages down", "click " + at(barX, y + d.list.h - 20), 4, 4},
        {"the upper part of the bar pages up", "key End\nclick " + at(barX, y + 20), 15, 15},
        {"a right click does nothing", "rclick " + at(x, y + 3 * rowH + 5), 0, 0},
        {"a click outside every control does nothing", "click " + at(d.window.x + 2, d.window.y + 2), 0, 0},
    };
    for (const Row& r : rows) {
        // All rows share one dialog, so the list is put back to its start and redrawn before the
        // next script.
        d.list.selection = d.list.top = 0;
        d.cancel.state = 0;  // pushed buttons go off again only at an opening
        draw_control(&d.window, &d.list);
        script(r.actions + "key Esc\n");
        EXPECT_EQ(window_run_blinking(&d.window, nullptr, nullptr), 27) << r.what;
        EXPECT_EQ(d.list.selection, r.selection) << r.what;
        EXPECT_EQ(d.list.top, r.top) << r.what;
    }
}

TEST_F(ListMoves, WithoutAScrollBarTheRightEdgeBelongsToTheRows) {
    ListDialog d(20, 5, 0);
    // With no bar the rows take the full width, so a click two pixels from the right edge selects
    // row 3 instead of scrolling.
    EXPECT_EQ(d.list.innerWidth, d.list.w);
    const int x = d.window.x + d.list.x + d.list.w - 2, y = d.window.y + d.list.y + 3 * 12 + 5;
    script("click " + std::to_string(x) + " " + std::to_string(y) + "\nkey Esc\n");
    window_run_blinking(&d.window, nullptr, nullptr);
    EXPECT_EQ(d.list.selection, 3);
    EXPECT_EQ(d.list.top, 0);
}

TEST_F(ListMoves, HoldingTheButtonOnAnArrowRepeats) {
    ListDialog d(20, 5, 1);
    const int barX = d.window.x + d.list.x + d.list.w - 4, arrowY = d.window.y + d.list.y + d.list.h - 3;
    // The press steps once, each of the three repeats steps again.
    script("mouse " + std::to_string(barX) + " " + std::to_string(arrowY) + "\nhold\nwait 1\nwait 1\nwait 1\nrelease\nkey Esc\n");
    window_run_blinking(&d.window, nullptr, nullptr);
    // One step for the press and three for the repeats make 4, still within the five rows.
    EXPECT_EQ(d.list.selection, 4);
}

TEST_F(ListMoves, ADoubleClickOnTheSelectedRowPressesTheDefaultButton) {
    ListDialog d(20, 5, 1);
    const std::string row3 = std::to_string(d.window.x + d.list.x + 20) + " " + std::to_string(d.window.y + d.list.y + 3 * 12 + 5);
    // No Esc is needed: the first click selects row 3, the second finds it selected and presses
    // Okay, which ends the run with 13.
    script("dclick " + row3 + "\n");
    int selection = -1;
    EXPECT_EQ(window_run_blinking(&d.window, &selection, nullptr), 13);
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(d.okay.state, 1);
}

TEST_F(ListMoves, AMoveEmptiesALinkedEntry) {
    ListDialog d(20, 5, 1, true);
    set_entry_text(&d.window, &d.entry, "FILE.QMX");
    keys({KEY_UP, KEY_ESC});  // a move that does not move the selection counts too
    window_run(&d.window, nullptr, nullptr, nullptr);
    EXPECT_STREQ(d.name, "");
    EXPECT_EQ(d.entry.length, 0);
    set_entry_text(&d.window, &d.entry, "OTHER");
    // With the link cut, the Down below moves the selection but must leave the text alone.
    d.list.entryLink = 0;
    keys({KEY_DOWN, KEY_ESC});
    window_run(&d.window, nullptr, nullptr, nullptr);
    EXPECT_STREQ(d.name, "OTHER");
}

}  // namespace
