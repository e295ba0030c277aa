// The text entry: typing with one-character scrolling, Backspace, the length limit,
// set_entry_text, and the blinking cursor.
#include <string>
#include <vector>

#include "tests/ui/toolkit_fixture.h"

namespace {

// Types into a real window with one text entry and looks at the buffer, the length, the scroll
// offset and the pixels. The Okay button is focus, default and cancel button at once, so Enter
// ends window_run while the letters go to the entry. Keys are queued before the run, as window_run
// returns only when the window is answered. The cursor test samples from an idle function without
// parameters and so shares its dialog and its results through globals.
struct NameDialog {
    // Eight characters and the terminating zero; the entry shows five of them at a time.
    char buffer[9] = "";
    TextEntry entry = make_entry("Name:", 5, 8, buffer);
    Button okay = make_push_button("Okay");
    Window window;

    NameDialog() {
        window.columns = 2;
        window.entry = &entry;
        window.focus = &okay;
        window.defaultButton = &okay;
        window.cancelButton = &okay;
        set_window_column(&window, 0, {&entry});
        set_window_column(&window, 1, {&okay});
        link_focus_ring({&okay});
        window_layout(&window);
        window_open(&window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    }
    // Dialogs are locals of the test body, so the window is closed before TearDown shuts the video
    // down.
    ~NameDialog() { window_close(&window, nullptr); }

    // Pixels of the foreground colour in character cell `column` of the field.
    int ink_in_cell(int column) const {
        // The label "Name:" takes 5 cells of 8 pixels, then come 4 pixels of border: column 2
        // starts 40 + 4 + 16 = 60 pixels right of the entry. The top and bottom rows are left out.
        const int x0 = window.x + entry.x + 5 * 8 + 4 + column * 8, y0 = window.y + entry.y + 1;
        int ink = 0;
        for (int y = y0; y < y0 + entry.h - 2; ++y)
            for (int x = x0; x < x0 + 8; ++x) ink += vga::get_pixel(x, y) == ui_black();
        return ink;
    }
};

class TextEntryTest : public Toolkit {
protected:
    void SetUp() override { boot({.mode = 5}); }
};

std::vector<int> typed(const std::string& text) { return std::vector<int>(text.begin(), text.end()); }

TEST_F(TextEntryTest, EditingKeys) {
    struct Row {
        const char* what;
        std::vector<int> keys;
        const char* text;
        int scroll;
    };
    // Past five characters the scroll offset is the length less 5: seven give 2, and the limit of
    // eight gives 3, with "ij" dropped. Backspace lowers it again, but never below 0.
    const Row rows[] = {
        {"typing", typed("abc"), "abc", 0},
        {"the fifth character still fits", typed("abcde"), "abcde", 0},
        {"each further character scrolls by one", typed("abcdefg"), "abcdefg", 2},
        {"the length limit", typed("abcdefghij"), "abcdefgh", 3},
        {"backspace", {'a', 'b', 'c', KEY_BACKSPACE}, "ab", 0},
        {"backspace scrolls back", {'a', 'b', 'c', 'd', 'e', 'f', 'g', KEY_BACKSPACE}, "abcdef", 1},
        {"down to no scrolling", {'a', 'b', 'c', 'd', 'e', 'f', 'g', KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE}, "abcd", 0},
        {"backspace on an empty entry", {KEY_BACKSPACE, 'x'}, "x", 0},
        {"codes outside 32 to 127 are ignored", {31, 128, 200, KEY_F1, KEY_LEFT, KEY_DEL, 'z', 127}, "z\x7f", 0},
    };
    for (const Row& r : rows) {
        NameDialog d;
        // keys() takes an initializer list, which a vector cannot become, so the codes go in one
        // by one.
        for (int k : r.keys) keys({k});
        keys({KEY_ENTER});
        window_run(&d.window, nullptr, nullptr, nullptr);
        EXPECT_STREQ(d.buffer, r.text) << r.what;
        EXPECT_EQ(d.entry.length, static_cast<int>(std::string(r.text).size())) << r.what;
        EXPECT_EQ(d.entry.scroll, r.scroll) << r.what;
    }
}

TEST_F(TextEntryTest, TheFieldShowsTheVisibleCharactersFromTheScrollOffset) {
    NameDialog d;
    keys({'W', 'W', 'W', 'W', 'W', 'W', 'W', KEY_ENTER});
    window_run(&d.window, nullptr, nullptr, nullptr);
    ASSERT_EQ(d.entry.scroll, 2);
    for (int column = 0; column < 5; ++column) EXPECT_GT(d.ink_in_cell(column), 0) << column;
    EXPECT_EQ(d.ink_in_cell(5), 0);  // the cursor cell behind the text, blanked at the end
    // Four Backspaces leave three of the seven letters: the offset falls to 0, cells 0 to 2 keep
    // ink and cell 3 is empty. The second run goes on with the text of the first.
    keys({KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER});
    window_run(&d.window, nullptr, nullptr, nullptr);
    EXPECT_EQ(d.entry.scroll, 0);
    EXPECT_GT(d.ink_in_cell(2), 0);
    EXPECT_EQ(d.ink_in_cell(3), 0);
}

TEST_F(TextEntryTest, SetEntryTextReplacesTheContents) {
    NameDialog d;
    keys({'q', KEY_ENTER});
    window_run(&d.window, nullptr, nullptr, nullptr);
    set_entry_text(&d.window, &d.entry, "PIC");
    EXPECT_STREQ(d.buffer, "PIC");
    EXPECT_EQ(d.entry.length, 3);
    EXPECT_EQ(d.entry.scroll, 0);
    set_entry_text(&d.window, &d.entry, "A NAME TOO LONG");  // the buffer holds 8
    EXPECT_STREQ(d.buffer, "A NAME T");
    EXPECT_EQ(d.entry.length, 8);
    EXPECT_GT(d.ink_in_cell(0), 0);
    EXPECT_EQ(d.ink_in_cell(5), 0);  // drawn cut at the visible width
}

TEST_F(TextEntryTest, AnOpeningEmptiesTheEntry) {
    NameDialog d;
    keys({'a', 'b', KEY_ENTER});
    window_run(&d.window, nullptr, nullptr, nullptr);
    // A second window_run alone would keep "ab"; it is the opening that clears the entry.
    window_open(&d.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    EXPECT_STREQ(d.buffer, "");
    EXPECT_EQ(d.entry.length, 0);
}

// The cursor cell as the idle function finds it, with time passing in between.
std::vector<int> cursorInk;
NameDialog* watched = nullptr;
void watch_cursor() {
    static const uint32_t steps[] = {0, 9, 1, 9, 1};
    // The idle function may be called many times in a run; only the first call samples, so the
    // test has to clear cursorInk beforehand.
    if (!cursorInk.empty()) return;
    for (uint32_t ticks : steps) {
        host::clock::pass_ticks(ticks);
        window_blink_cursor();
        // The cursor stands behind the last character: with "k" typed that is cell 1 - 0 = 1.
        cursorInk.push_back(watched->ink_in_cell(watched->entry.length - watched->entry.scroll));
    }
}

TEST_F(TextEntryTest, TheCursorBlinksAfterMoreThanNineTicks) {
    NameDialog d;
    keys({'k'});
    watched = &d;
    cursorInk.clear();
    script("key Enter\n");
    // Has to follow script(), which starts the host and its clock again; from the start of a tick
    // the passed ticks count exactly.
    align_to_tick();
    window_run(&d.window, nullptr, watch_cursor, nullptr);
    const std::vector<bool> shown = {false, false, true, true, false};  // after 0, 9, 10, 19 and 20 ticks
    ASSERT_EQ(cursorInk.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(cursorInk[i] > 0, shown[i]) << "look " << i;
    EXPECT_EQ(d.ink_in_cell(1), 0);  // blanked when the run ends
    EXPECT_STREQ(d.buffer, "k");
}

}  // namespace
