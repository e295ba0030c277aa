// The level column: its display order, cursor and level changes by key and mouse, the
// held-button rate, and the contrast colour of the numbers.
#include <string>
#include <vector>

#include "tests/support/console_font.h"
#include "platform/vga/vga.h"
#include "tests/ui/toolkit_fixture.h"
#include "video/gfx/graphics.h"

namespace {

struct ColourMapDialog {
    Label high = make_label("Highest ");
    LevelColumn levels = make_level_column();
    Label low = make_label("Lowest");
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    Window window;

    explicit ColourMapDialog(const ColorMap& map) {
        window.columns = 2;
        window.levels = &levels;
        window.focus = &okay;
        window.defaultButton = &okay;
        window.cancelButton = &cancel;
        set_window_column(&window, 0, {&high, &levels, &low});
        set_window_column(&window, 1, {&okay, &cancel});
        link_focus_ring({&okay, &cancel});
        window_layout(&window);
        levels.map = map;
        window_open(&window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    }
    ~ColourMapDialog() { window_close(&window, nullptr); }
    std::vector<int> order() const { return {levels.order, levels.order + levels.count}; }
    std::string row_at(int row) const {
        return std::to_string(window.x + levels.x + levels.w / 2) + " " +
               std::to_string(window.y + levels.y + row * levels.rowH + levels.rowH / 2);
    }
};

ColorMap default_map(int colours) {
    ColorMap map;
    setDefaultColorMap(map, colours);
    return map;
}

// Whether `text` stands somewhere in the cell of display row `row`, in the 8 x 8 font:
// one colour on the glyphs' pixels, another on the rest of their cells.
bool cell_shows(const ColourMapDialog& d, int row, const std::string& text) {
    const int n = static_cast<int>(text.size());
    const int left = d.window.x + d.levels.x + 8, top = d.window.y + d.levels.y + row * d.levels.rowH;
    for (int y0 = top; y0 + 8 <= top + d.levels.rowH; ++y0)
        for (int x0 = left; x0 + 8 * n <= left + d.levels.cellW; ++x0) {
            int ink = -1, paper = -1;
            bool match = true;
            for (int i = 0; i < n && match; ++i)
                for (int r = 0; r < 8 && match; ++r)
                    for (int b = 0; b < 8 && match; ++b) {
                        const int p = vga::get_pixel(x0 + 8 * i + b, y0 + r);
                        int& want = console_glyph(text[static_cast<std::size_t>(i)])[static_cast<std::size_t>(r)] & (0x80 >> b) ? ink : paper;
                        if (want < 0) want = p;
                        match = want == p;
                    }
            if (match && ink != paper) return true;
        }
    return false;
}

class LevelColumnTest : public Toolkit {
protected:
    void SetUp() override { boot({.mode = 5}); }
};

TEST_F(LevelColumnTest, OpeningSortsTheHighestLevelFirst) {
    ColourMapDialog d(default_map(16));
    EXPECT_EQ(d.levels.count, 16);
    EXPECT_EQ(d.levels.cursor, 8);
    // Levels above 8 stand for level - 16: 9 is -7, 15 is -1.
    EXPECT_EQ(d.order(), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9}));
    EXPECT_EQ(level_column_value(&d.levels, 9), -7);
    EXPECT_EQ(level_column_value(&d.levels, 8), 8);
}

TEST_F(LevelColumnTest, ASortOnRequestFollowsTheLevels) {
    ColourMapDialog d(default_map(16));
    const int levels[16] = {3, 3, 0, 15, 1, 2, 9, 8, 4, 4, 4, 5, 6, 7, 12, 10};
    for (int i = 0; i < 16; ++i) d.levels.map.level[i] = static_cast<int8_t>(levels[i]);
    level_column_sort(&d.levels);
    int previous = 99;
    for (int c : d.order()) {
        EXPECT_LE(level_column_value(&d.levels, c), previous) << "colour " << c;
        previous = level_column_value(&d.levels, c);
    }
    EXPECT_EQ(d.order().front(), 7);  // level 8
    EXPECT_EQ(d.order().back(), 6);   // level 9, that is -7
}

TEST_F(LevelColumnTest, KeysMoveTheCursorAndChangeLevels) {
    struct Row {
        const char* what;
        std::vector<int> keys;
        int cursor;
        int colour, level;  // a colour and its level afterwards
    };
    const Row rows[] = {
        {"down wraps to the first row", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 0, 0, 0},
        {"up wraps to the last row", {KEY_HOME, KEY_END, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP}, 15,
         0, 0},
        {"right raises the cursor row's level", {KEY_RIGHT, KEY_RIGHT}, 8, 0, 2},
        {"left below 0 wraps to count - 1", {KEY_LEFT}, 8, 0, 15},
        {"right at count - 1 wraps to 0", {KEY_DOWN, KEY_RIGHT}, 9, 15, 0},
    };
    for (const Row& r : rows) {
        ColourMapDialog d(default_map(16));
        for (int k : r.keys) keys({k});
        keys({KEY_ESC});
        EXPECT_EQ(window_run(&d.window, nullptr, nullptr, nullptr), 27) << r.what;
        EXPECT_EQ(d.levels.cursor, r.cursor) << r.what;
        EXPECT_EQ(d.levels.map.level[r.colour], r.level) << r.what;
        // The order is not re-sorted by a change.
        EXPECT_EQ(d.order()[8], 0) << r.what;
    }
}

TEST_F(LevelColumnTest, AClickMovesTheCursorAndRaisesTheLevel) {
    ColourMapDialog d(default_map(16));
    script("click " + d.row_at(3) + "\nclick " + d.row_at(3) + "\nkey Esc\n");
    window_run_blinking(&d.window, nullptr, nullptr);
    EXPECT_EQ(d.levels.cursor, 3);
    EXPECT_EQ(d.levels.map.level[5], 7);  // row 3 holds colour 5
}

TEST_F(LevelColumnTest, AHeldButtonRaisesTheLevelOnEveryFourthRepeat) {
    ColourMapDialog d(default_map(16));
    std::string actions = "mouse " + d.row_at(2) + "\nhold\n";
    for (int i = 0; i < 9; ++i) actions += "wait 1\n";  // nine repeats
    script(actions + "release\nkey Esc\n");
    window_run_blinking(&d.window, nullptr, nullptr);
    EXPECT_EQ(d.levels.cursor, 2);
    EXPECT_EQ(d.levels.map.level[6], 6 + 1 + 2);  // the press, then repeats 4 and 8
}

TEST_F(LevelColumnTest, TheCursorMarksSitBesideTheCursorRow) {
    ColourMapDialog d(default_map(16));
    auto ink_left_of = [&d](int row) {
        int ink = 0;
        for (int y = 0; y < d.levels.rowH; ++y)
            for (int x = 0; x < 8; ++x)
                ink += vga::get_pixel(d.window.x + d.levels.x + x, d.window.y + d.levels.y + row * d.levels.rowH + y) == 0;
        return ink;
    };
    EXPECT_GT(ink_left_of(8), 0);
    EXPECT_EQ(ink_left_of(9), 0);
    keys({KEY_DOWN, KEY_ESC});
    window_run(&d.window, nullptr, nullptr, nullptr);
    EXPECT_EQ(ink_left_of(8), 0);
    EXPECT_GT(ink_left_of(9), 0);
}

TEST_F(LevelColumnTest, NumbersAreReadableOnEveryCell) {
    // The default palettes: black (0) and dark grey (8) are the only dark colours, on VGA
    // (their DAC components stay below 42) as on EGA (no low bit in their entries 0, 56).
    const auto white_on = [](int c) { return c == 0 || c == 8; };
    for (int c = 0; c < 16; ++c) EXPECT_EQ(contrast_color(c), white_on(c) ? ui_white() : ui_black()) << "VGA " << c;
    boot({.adapter = settings::Adapter::ega, .mode = 4});
    for (int c = 0; c < 16; ++c) EXPECT_EQ(contrast_color(c), white_on(c) ? ui_white() : ui_black()) << "EGA " << c;
    // A VGA palette entry changed to a darker colour makes its number white.
    boot({.mode = 5});
    gfx::setpalette(4, 8);  // colour 4 shows the dark grey of entry 8
    EXPECT_EQ(contrast_color(4), ui_white());
    // CGA: white on black only.
    boot({.adapter = settings::Adapter::cga, .mode = 0});
    EXPECT_EQ(contrast_color(0), ui_white());
    for (int c = 1; c < 4; ++c) EXPECT_EQ(contrast_color(c), ui_black()) << c;
}

TEST_F(LevelColumnTest, AFourColourColumnShowsLevelsTimesTheQuantum) {
    boot({.mode = 0});
    ColorMap map = default_map(4);  // quantum shift 1
    ColourMapDialog d(map);
    EXPECT_EQ(d.levels.count, 4);
    EXPECT_EQ(d.order(), (std::vector<int>{2, 1, 0, 3}));  // levels 2, 1, 0, -1
    EXPECT_EQ(level_column_value(&d.levels, 3), -1);
    // Each cell shows its level times 2.
    const char* const shown[] = {"4", "2", "0", "-2"};
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(cell_shows(d, row, shown[row])) << "row " << row;
    EXPECT_FALSE(cell_shows(d, 0, "2"));
}

}  // namespace
