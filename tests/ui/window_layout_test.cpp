// Window layout against figures worked out by hand from the scaling rules, the status
// line cut, titles, the size checks, and saving and restoring the screen.
#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/toolkit_fixture.h"

namespace {

// Null for an index outside 0 to 9, so a list that asks for a row past its items gets no text.
const char* ten_items(int i) {
    static const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    return i >= 0 && i < 10 ? names[i] : nullptr;
}
int ten() { return 10; }

// The file selector's shape: a title, a list of 10 rows of 14 characters with a scroll
// bar above a name entry, and two buttons; a status line.
struct Selector {
    // Window and entry work on these two buffers themselves: a test may change the status text
    // after construction, and opening the window may shorten it in place. The 81 bytes of the name
    // are the 80 characters given to make_entry and the closing zero.
    char status[81] = "C:\\*.QMX";
    char name[81] = "";
    ListBox list = make_list(10, 14, 1, ten_items, ten);
    TextEntry entry = make_entry("Name:", 13, 80, name);
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    Window window;

    // The dialog holds the addresses of this object's own members, so a Selector has to stay where
    // it was built; the tests keep it as a local and never copy it.
    Selector() {
        build_dialog(&window, {.title = "Select a File",
                               .lineBelowTitle = false,
                               .columns = {{&list, &entry}, {&okay, &cancel}},
                               .list = &list,
                               .entry = &entry,
                               .okay = &okay,
                               .cancel = &cancel,
                               .focusRing = {&okay, &cancel},
                               .status = status});
        // Puts the focus on the wrong button on purpose, so that a test can see window_layout move
        // it to Okay.
        window.focus = &cancel;
    }
};

// A rectangle that EXPECT_EQ can compare whole: operator== checks all four figures, and operator<<
// lets a failure print them as "x,y wxh" instead of raw bytes.
struct Box {
    int x, y, w, h;
};
Box box_of(const Control& c) { return {c.x, c.y, c.w, c.h}; }
Box box_of(const Window& w) { return {w.x, w.y, w.w, w.h}; }
bool operator==(const Box& a, const Box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
std::ostream& operator<<(std::ostream& o, const Box& b) { return o << b.x << "," << b.y << " " << b.w << "x" << b.h; }

class WindowLayout : public Toolkit {};

// Control positions count from the window's corner, the window's from the screen's. In mode 5 the
// list is (14 + 2) * 8 + 16 = 144 wide and 10 * 12 = 120 high, which puts the entry at 24 + 120 +
// 8 = 152. The second column starts one gap after the wider control of the first, the entry: 8 +
// 160 + 8 = 176. The window itself is centred: (640 - 256) / 2 = 192.
TEST_F(WindowLayout, TheSelectorIsPlacedByTheScalingRules) {
    struct Row {
        int mode;
        Box window, list, entry, okay, cancel;
    };
    // 640 x 480: gx 8, gy 8, row height 4 + 8, scroll bar 16; top = 8 + (8 + 8).
    // 320 x 200: gx 4, gy 3, row height 1 + 8 + 1, scroll bar 8; top = 3 + (8 + 3).
    const Row rows[] = {
        {5, {192, 140, 256, 200}, {8, 24, 144, 120}, {8, 152, 160, 16}, {176, 24, 48, 16}, {176, 48, 64, 16}},
        {0, {40, 25, 240, 150}, {4, 14, 136, 100}, {4, 117, 160, 16}, {168, 14, 48, 16}, {168, 33, 64, 16}},
    };
    for (const Row& r : rows) {
        boot({.mode = r.mode});
        Selector s;
        window_layout(&s.window);
        EXPECT_EQ(box_of(s.window), r.window) << "mode " << r.mode;
        EXPECT_EQ(box_of(s.list), r.list) << "mode " << r.mode;
        EXPECT_EQ(box_of(s.entry), r.entry) << "mode " << r.mode;
        EXPECT_EQ(box_of(s.okay), r.okay) << "mode " << r.mode;
        EXPECT_EQ(box_of(s.cancel), r.cancel) << "mode " << r.mode;
        EXPECT_EQ(s.window.focus, &s.okay);  // the default button takes the focus
        // Each pass boots another mode, so the session of this one is ended first.
        close_video();
    }
}

// The width is the same in each mode: 5 characters and 2 more for the margins, 8 pixels each, with
// no scroll bar because make_list is given 0 for it. Only the row height follows the mode.
TEST_F(WindowLayout, ListRowsAreOnePixelTallerUpTo200Lines) {
    struct Row {
        settings::Adapter adapter;
        int mode, rowHeight;
    };
    const Row rows[] = {{settings::Adapter::vga, 0, 10}, {settings::Adapter::vga, 1, 10}, {settings::Adapter::vga, 4, 11},
                        {settings::Adapter::vga, 5, 12}, {settings::Adapter::hercules, 6, 11}};
    for (const Row& r : rows) {
        boot({.adapter = r.adapter, .mode = r.mode});
        ListBox list = make_list(3, 5, 0, ten_items, ten);
        Window w;
        set_window_column(&w, 0, {&list});
        window_layout(&w);
        EXPECT_EQ(list.h, 3 * r.rowHeight) << "mode " << r.mode;
        EXPECT_EQ(list.w, 8 * 7) << "mode " << r.mode;
        close_video();
    }
}

// Fifteen letters make the 120 pixels of the label. In mode 4 the toggle is 120 + 21 = 141 wide,
// so the second column starts at 8 + 141 + 8 = 157. In modes 0 and 1 twice scale_y(14) stays under
// 8, and the minimum height of 8 applies.
TEST_F(WindowLayout, ToggleButtonsAndLevelColumnsScaleWithTheMode) {
    struct Row {
        int mode;
        Box toggle, levels;
    };
    // toggle: label + 3 * scale_x(14) by max(2 * scale_y(14), 8); cells: scale_x(64) x
    // scale_y(44) with 16 colours, scale_x(88) x scale_y(72) with at most 4.
    const Row rows[] = {
        {4, {8, 6, 120 + 21, 10}, {8 + 141 + 8, 6, 32 + 16, 16 * 16}},
        {0, {4, 3, 120 + 12, 8}, {4 + 132 + 4, 3, 22 + 16, 15 * 4}},
        {1, {8, 3, 120 + 21, 8}, {8 + 141 + 8, 3, 44 + 16, 15 * 3}},
    };
    for (const Row& r : rows) {
        boot({.mode = r.mode});
        Button relative = make_toggle_button("Relative Levels", 1);
        LevelColumn levels = make_level_column();
        Window w;
        w.columns = 2;
        w.levels = &levels;
        set_window_column(&w, 0, {&relative});
        set_window_column(&w, 1, {&levels});
        window_layout(&w);
        EXPECT_EQ(box_of(relative), r.toggle) << "mode " << r.mode;
        EXPECT_EQ(box_of(levels), r.levels) << "mode " << r.mode;
        // The column has one cell per colour of the mode, which is where the factors 16, 4 and 3
        // in the expected heights come from.
        EXPECT_EQ(levels.count, num_colors());
        close_video();
    }
}

// Each title line lowers the controls by a text height and a gap, the empty one too: 8 + 2 * 16 =
// 40. The one-letter label needs far less room than the title, so the title alone sets the width.
TEST_F(WindowLayout, TitleLinesWidenAndLowerTheWindow) {
    boot({.mode = 5});
    Label line = make_label("x");
    Window w;
    w.titleCount = 2;  // one text and an empty line under it
    w.title[0] = "A title of thirty-two characters";
    set_window_column(&w, 0, {&line});
    window_layout(&w);
    EXPECT_EQ(line.y, 8 + 2 * (8 + 8));
    EXPECT_EQ(w.w, 256 + 8);  // the title (32 characters) and one gap
    EXPECT_EQ(w.h, line.y + 8 + 8 + 8);
}

TEST_F(WindowLayout, ALongStatusLineEndsInDotsInTheCallersBuffer) {
    boot({.mode = 5});
    Selector s;
    std::strcpy(s.status, "C:\\A VERY\\LONG\\DIRECTORY\\NAME\\*.QMX");  // 35 characters
    window_layout(&s.window);
    // The count of 30 below rests on this width. It also shows that the 35 characters, 280 pixels,
    // do not widen the window.
    ASSERT_EQ(s.window.w, 256);
    window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    // (256 - 2 * 8) div 8 = 30 characters fit
    EXPECT_STREQ(s.status, "C:\\A VERY\\LONG\\DIRECTORY\\NA...");
    window_close(&s.window, nullptr);
}

// Ten items in four rows: for item 9 to be visible the list must start at 10 - 4 = 6. The bottom
// is one past the last visible item, so items 6 to 9 are shown.
TEST_F(WindowLayout, AnInitialSelectionBelowTheRowsOpensInTheLastRow) {
    boot({.mode = 5});
    Selector s;
    s.window.initialSelection = 9;
    s.list.rows = 4;
    window_layout(&s.window);
    window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    EXPECT_EQ(s.list.top, 6);
    EXPECT_EQ(s.list.bottom, 10);
    // The 16 pixels taken off are the scroll bar's width in this mode.
    EXPECT_EQ(s.list.innerWidth, s.list.w - 16);
    window_close(&s.window, nullptr);
}

// Each window breaks one rule only. The 61 characters need 488 of 320 pixels; the 20 rows of 10
// pixels fill all 200 lines before any gap is added, while their width would fit; the last label
// is small enough but has a kind that the layout does not accept.
TEST_F(WindowLayout, AWindowLargerThanTheScreenIsAnInternalError) {
    boot({.mode = 0});
    static Label wide = make_label("This line of text is much too wide for a screen of 320 pixels");
    static Window tooWide;
    set_window_column(&tooWide, 0, {&wide});
    EXPECT_INTERNAL_ERROR(window_layout(&tooWide), "windows1", 1084);
    static ListBox tall = make_list(20, 4, 0, ten_items, ten);
    static Window tooTall;
    set_window_column(&tooTall, 0, {&tall});
    EXPECT_INTERNAL_ERROR(window_layout(&tooTall), "windows1", 1085);
    static Label bad = make_label("x");
    bad.kind = 7;
    static Window badKind;
    set_window_column(&badKind, 0, {&bad});
    EXPECT_INTERNAL_ERROR(window_layout(&badKind), "windows1", 811);
}

// A picture whose every pixel differs from its neighbours, to see what a window leaves.
void draw_pattern() {
    // A step to the right changes the colour by 3 and a step down by 5, modulo 16, so a picture
    // put back one pixel off would not match.
    for (int y = 0; y < screen_height(); ++y)
        for (int x = 0; x < screen_width(); ++x) vga::put_pixel(x, y, static_cast<uint8_t>((x * 3 + y * 5) % 16));
}
// Counts the pixels that no longer hold the pattern; both corners belong to the rectangle.
int pattern_differences(int x0, int y0, int x1, int y1) {
    int wrong = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) wrong += vga::get_pixel(x, y) != (x * 3 + y * 5) % 16;
    return wrong;
}

TEST_F(WindowLayout, ASavedScreenComesBackAtClosing) {
    boot({.mode = 5});
    draw_pattern();
    Selector s;
    window_layout(&s.window);
    // Measured after the layout, so the comparison at the end covers just what opening takes and
    // closing gives back.
    const uint32_t free = heap::free_above_top();
    int saved = 0;
    ASSERT_EQ(window_fits_memory(&s.window), 1);
    ASSERT_EQ(window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), &saved, 1), 1);
    EXPECT_EQ(saved, 1);
    // Proves that the window was really drawn; otherwise the untouched pattern would pass for a
    // restored one.
    EXPECT_EQ(vga::get_pixel(s.window.x + 2, s.window.y + 2), ui_white());
    window_close(&s.window, &saved);
    EXPECT_EQ(pattern_differences(0, 0, 639, 479), 0);
    EXPECT_EQ(heap::free_above_top(), free);
}

// The blanked area begins one pixel left of and above the window's corner. Here the window has y
// 140 and height 200, so rows 139 to 339 become 0, and rows 0 to 138 and 340 to 479 must keep the
// pattern.
TEST_F(WindowLayout, WithoutSavingClosingBlanksTheArea) {
    boot({.mode = 5});
    draw_pattern();
    Selector s;
    window_layout(&s.window);
    window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    window_close(&s.window, nullptr);
    const Window& w = s.window;
    int lit = 0;
    for (int y = w.y - 1; y <= w.y + w.h - 1; ++y)
        for (int x = w.x - 1; x <= w.x + w.w - 1; ++x) lit += vga::get_pixel(x, y) != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(pattern_differences(0, 0, 639, w.y - 2), 0);
    EXPECT_EQ(pattern_differences(0, w.y + w.h, 639, 479), 0);
}

TEST_F(WindowLayout, WithoutMemoryAMustSaveWindowDoesNotOpen) {
    boot({.mode = 5});
    draw_pattern();
    Selector s;
    window_layout(&s.window);
    // Takes the heap in 1 KB blocks until none is left, so that no room remains for the saved
    // screen.
    std::vector<void*> taken;
    while (void* block = heap::alloc(1024)) taken.push_back(block);
    EXPECT_EQ(window_fits_memory(&s.window), 0);
    // Starts at 1 to show that the refused opening itself sets it to 0.
    int saved = 1;
    EXPECT_EQ(window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), &saved, 1), 0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(pattern_differences(0, 0, 639, 479), 0);
    // Without mustSave it opens all the same, unsaved.
    EXPECT_EQ(window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), &saved, 0), 1);
    EXPECT_EQ(saved, 0);
    // Neither the refused nor the unsaved opening may leave the mouse pointer hidden.
    EXPECT_EQ(mouse_hide_count(), 0);
    for (void* block : taken) heap::free(block);
}

}  // namespace
