// The editor's dialogs look as described: each is photographed as it opens and compared
// with a window the test builds from the description (titles, columns, controls, sizes,
// status line) and opens with the toolkit at the same states. Also: what they do with
// keys typed before they opened, with too little memory to keep the screen, and the
// screen they leave behind.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "draw/dialog_support.h"
#include "draw/drawing_dialogs.h"
#include "platform/heap/heap.h"
#include "tests/draw/editor_fixture.h"
#include "tests/support/png_image.h"
#include "tests/ui/message_log.h"

namespace {

// Added to the end of the scripts so that a dialog still waiting after its own keys is cancelled
// rather than left without input. Four presses leave room for nested windows, such as the
// orientation dialog inside the polygon definition.
const std::string safetyNet = "key Esc\nkey Esc\nkey Esc\nkey Esc\n";

// ----- the windows as described ------------------------------------------------------------
const char* fileItems[] = {"Save Drawing",   "Save as..",         "New Drawing",          "Load Drawing",      "Output Options",
                           "Tessarix Options", "Make the Tessarix", "Exit - Make Tessarix", "Exit - No Tessarix"};
// Row callback for the described list; a row outside 0 to 8 gives null. The 9 here, in
// fileItemCount and in the make_list call must change together with the array.
const char* fileItem(int i) { return i >= 0 && i < 9 ? fileItems[i] : nullptr; }
int fileItemCount() { return 9; }

// One-digit sizes carry a leading space so that every text is at least two characters wide. A size
// travels through the dialog as an index into this array, not as the number shown: 12 stands for "
// 13".
const char* sizeItems[] = {" 1",  " 2",  " 3",  " 4",  " 5",  " 6",  " 7",  " 8",  " 9",
                           " 10", " 11", " 12", " 13", " 14", " 15", " 16", " 17", " 18"};
const char* sizeItem(int i) { return i >= 0 && i < 18 ? sizeItems[i] : nullptr; }
int sizeItemCount() { return 18; }

// Kept as a variable because the list takes plain function pointers, which cannot capture a count.
// The effect test sets it before it builds each described window, so one pair of callbacks serves
// both the ellipse and the polygon list.
int effectCount = 6;
const char* effectItems[] = {"None", "Dome", "Pyramid", "Spire", "Donut", "Star"};
const char* effectItem(int i) { return i >= 0 && i < effectCount ? effectItems[i] : nullptr; }
int effectItemCount() { return effectCount; }

// A window built from its description, opened where the toolkit puts it; `prepare` sets
// states before the opening, `fill` the entry after it.
struct Described {
    // The window holds pointers into the members below it (list, entry, status, buttons), so a
    // Described must stay in place and outlive the time its window is open.
    Window window;
    std::vector<Label> labels;
    std::vector<Button> buttons;
    ListBox list;
    TextEntry entry;
    // Buffer handed to make_entry as the entry's text. The tests put at most three characters in
    // it, as in "275".
    char entryText[8] = {};
    // Filled with strcpy, which checks no bounds, so a new status text must stay under 40
    // characters. The longest now, "Current Orientation: 90 degrees", takes 31 and its terminator.
    char status[40] = {};
    // The controls never move: the window links to them.
    Described() {
        // label, push and toggle return addresses of vector elements, and growing past the
        // reserved capacity would move the elements and leave those addresses dangling. A window
        // may therefore have at most 32 labels and 32 buttons; the fullest ones here use 11 labels
        // and 12 buttons.
        labels.reserve(32);
        buttons.reserve(32);
    }
    // A copy would hold a window that still points at the controls of the original, so copying is
    // ruled out.
    Described(const Described&) = delete;
    Described& operator=(const Described&) = delete;
    // Without a text it passes null to make_label; the tests use such labels to space out groups
    // of controls in a column.
    Label* label(const char* text = nullptr) { return &labels.emplace_back(make_label(text)); }
    Button* push(const char* text) { return &buttons.emplace_back(make_push_button(text)); }
    Button* toggle(const char* text, int on) { return &buttons.emplace_back(make_toggle_button(text, on)); }
};

class DialogLookTest : public RecordingToolkit {
protected:
    // The dialog photographed as it first waits for a key, then ended with `end`.
    std::optional<PngImage> photograph(const std::function<void()>& dialog, const std::string& before = "",
                                       const std::string& end = "key Esc\n") {
        // Both pictures of a pair must start from the same cleared screen, since the comparison
        // covers the whole picture and not just the window. The pointer is hidden while the screen
        // is cleared beneath it.
        mouse_hide();
        gfx::cleardevice();
        mouse_show();
        // The real and the described window share one file name. Removing the old picture first
        // keeps a run that never reaches its snap from being compared with the picture of the run
        // before.
        std::remove(dir.file("shot.png").c_str());
        // The order matters: the keys in `before` bring the dialog to the wanted state, the snap
        // records it, `end` closes it, and the safety net covers a dialog that is still open.
        script(before + "snap " + dir.file("shot.png") + "\n" + end + safetyNet);
        dialog();
        return read_png(dir.file("shot.png"));
    }
    // The described window, opened, photographed the same way and cancelled.
    std::optional<PngImage> photograph(Described& d, const std::function<void()>& fill = nullptr, bool hasButtons = true) {
        // Runs the described window through the other overload, so it gets the same cleared
        // screen, script and snap as the real dialog. Layout comes before opening, and `fill`
        // after it because set_entry_text works on the opened window. With hasButtons false one
        // get_event replaces the button loop.
        return photograph([&] {
            window_layout(&d.window);
            // A failed ASSERT returns from this lambda alone. The test goes on without a snap
            // having been taken, and expectSame then reports the absent picture.
            ASSERT_TRUE(window_open(&d.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0));
            if (fill) fill();
            flush_input();
            if (hasButtons)
                window_run_blinking(&d.window, nullptr, nullptr);
            else
                get_event(nullptr);
            window_close(&d.window, nullptr);
        });
    }
    // Counts colour bytes that differ, so one pixel can add up to three. Since the expected count
    // is zero, a single wrong pixel anywhere on the screen fails the test.
    static void expectSame(const std::optional<PngImage>& real, const std::optional<PngImage>& described) {
        ASSERT_TRUE(real && described);
        int differ = 0;
        for (std::size_t i = 0; i < real->rgb.size(); ++i) differ += real->rgb[i] != described->rgb[i];
        EXPECT_EQ(differ, 0);
    }
};

TEST_F(DialogLookTest, TheFileMenu) {
    int choice = 3;
    const auto real = photograph([&] { file_menu(&choice, nullptr, nullptr, nullptr, nullptr, nullptr); });
    Described d;
    d.window.titleCount = 1;
    d.window.title[0] = "File Menu";
    d.window.columns = 2;
    d.list = make_list(9, 20, 0, fileItem, fileItemCount);
    d.window.list = &d.list;
    // Same number as the choice given to file_menu above: index 3, "Load Drawing", is highlighted
    // in both windows.
    d.window.initialSelection = 3;
    Button* okay = d.push("Okay");
    Button* cancel = d.push("Cancel");
    d.window.focus = d.window.defaultButton = okay;
    d.window.cancelButton = cancel;
    set_window_column(&d.window, 0, {&d.list});
    set_window_column(&d.window, 1, {okay, cancel});
    link_focus_ring({okay, cancel});
    expectSame(real, photograph(d));
}

TEST_F(DialogLookTest, TheCommands) {
    // Ended with 'x' rather than Esc, because this window closes on any key, as its status line
    // says.
    const auto real = photograph([&] { command_list(nullptr, nullptr, nullptr, nullptr, nullptr); }, "", "key 'x'\n");
    Described d;
    d.window.titleCount = 1;
    d.window.title[0] = "Commands";
    std::strcpy(d.status, "Press any key to continue");
    d.window.status = d.status;
    const char* lines[] = {"F1  - Move an object to front",     "F2  - Move an object to back",
                           "F3  - Move an object to a new location", "F4  - Horizontally clone an object",
                           "F5  - Vertically clone an object",  "F6  - Delete an object",
                           "F7  - 3D effects on an object",     "F8  - Text and Line Settings",
                           "F9  - Color Map Options",           "F10 - Preview the Tessarix"};
    std::vector<Control*> column;
    for (const char* l : lines) column.push_back(d.label(l));
    column.push_back(d.label());
    d.window.columns = 1;
    // set_window_column takes a braced list, so the vector has to be spelled out element by
    // element. A further command line needs an entry here as well as in `lines`. The eleventh
    // element is the textless label that closes the column.
    set_window_column(&d.window, 0,
                      {column[0], column[1], column[2], column[3], column[4], column[5], column[6], column[7], column[8],
                       column[9], column[10]});
    // The window has no buttons to run, so one get_event does the waiting: it lets the script take
    // the snap and then receives the 'x' that leads to the closing.
    const auto described = photograph([&] {
        window_layout(&d.window);
        window_open(&d.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
        flush_input();
        get_event(nullptr);
        window_close(&d.window, nullptr);
    }, "", "key 'x'\n");
    expectSame(real, described);
}

TEST_F(DialogLookTest, TheTextAndLineSettings) {
    // Values that differ from one group to the next, so a mixed-up group shows in the picture.
    // Text width 2 sets "Thick", line width 0 sets "Thin" and font 1 sets "Sans-Serif", which the
    // toggles below repeat.
    int size = 12, textWidth = 2, lineWidth = 0, font = 1;
    const auto real = photograph([&] { text_line_settings(&size, &textWidth, &lineWidth, &font, nullptr, nullptr, nullptr, nullptr, nullptr); });
    Described d;
    d.window.titleCount = 2;
    d.window.title[0] = "Text and Line Settings";
    d.window.columns = 2;
    const char* widths[] = {"Thin", "Normal", "Thick", "Extra Thick"};
    std::array<Button*, 4> tw{}, lw{};
    for (int i = 0; i < 4; ++i) tw[static_cast<std::size_t>(i)] = d.toggle(widths[i], i == 2);
    for (int i = 0; i < 4; ++i) lw[static_cast<std::size_t>(i)] = d.toggle(widths[i], i == 0);
    Button* triplex = d.toggle("Triplex", 0);
    Button* sans = d.toggle("Sans-Serif", 1);
    Button* okay = d.push("Okay");
    Button* cancel = d.push("Cancel");
    d.list = make_list(4, 4, 1, sizeItem, sizeItemCount);
    d.window.list = &d.list;
    d.window.initialSelection = 12;
    d.window.focus = d.window.defaultButton = okay;
    d.window.cancelButton = cancel;
    // The trailing spaces after "Text Width" belong to the described look. They make the label
    // longer than its words, and with the comparison exact to the pixel they must not be trimmed.
    set_window_column(&d.window, 0, {d.label("Text Width        "), tw[0], tw[1], tw[2], tw[3], d.label(), d.label("Line Width"), lw[0], lw[1], lw[2], lw[3]});
    set_window_column(&d.window, 1, {d.label("Text Size"), &d.list, d.label(), d.label("Font"), triplex, sans, d.label(), okay, cancel});
    // Three separate groups, so that choosing a text width leaves the line width and the font
    // alone. The focus ring below runs through all of them and on to the push buttons.
    link_radio_group({tw[0], tw[1], tw[2], tw[3]});
    link_radio_group({lw[0], lw[1], lw[2], lw[3]});
    link_radio_group({triplex, sans});
    link_focus_ring({tw[0], tw[1], tw[2], tw[3], lw[0], lw[1], lw[2], lw[3], triplex, sans, okay, cancel});
    expectSame(real, photograph(d));
}

TEST_F(DialogLookTest, TheEffectWindowForAnEllipseAndAPolygon) {
    for (int count : {effects_for_ellipse, effects_for_polygon}) {
        SCOPED_TRACE(count);
        // In order: effect 3 is "Spire", 17 levels, direction 1 is "Vertical only" and depth 1 is
        // "Into screen". The list selection, the entry text and the two pressed toggles below must
        // match these.
        EffectChoice choice{3, 17, 1, 1};
        const auto real = photograph([&] { choose_3d_effect(&choice, count, nullptr, nullptr, nullptr, nullptr, nullptr); });
        // Must come before the window is opened, because effectItem and effectItemCount read it
        // whenever they are called.
        effectCount = count;
        Described d;
        d.window.titleCount = 2;
        d.window.title[0] = "Choose the desired 3D effect";
        d.window.columns = 3;
        d.list = make_list(6, 9, 0, effectItem, effectItemCount);
        d.window.list = &d.list;
        d.window.initialSelection = 3;
        d.entry = make_entry("Levels:", 2, 2, d.entryText);
        d.window.entry = &d.entry;
        Button* h = d.toggle("Horizontal only ", 0);
        Button* v = d.toggle("Vertical only", 1);
        Button* both = d.toggle("Both", 0);
        Button* out = d.toggle("Out of screen", 0);
        Button* into = d.toggle("Into screen", 1);
        Button* okay = d.push("Okay");
        Button* cancel = d.push("Cancel");
        d.window.focus = d.window.defaultButton = okay;
        d.window.cancelButton = cancel;
        set_window_column(&d.window, 0, {&d.list, d.label(), d.label("Number of"), &d.entry});
        set_window_column(&d.window, 1, {h, v, both, d.label(), out, into});
        set_window_column(&d.window, 2, {okay, cancel});
        link_radio_group({h, v, both});
        link_radio_group({out, into});
        link_focus_ring({h, v, both, out, into, okay, cancel});
        // The levels are typed into the entry once the window is open, as text, to match the 17 in
        // `choice`.
        expectSame(real, photograph(d, [&] { set_entry_text(&d.window, &d.entry, "17"); }));
    }
}

TEST_F(DialogLookTest, ThePolygonOrientation) {
    int angle = 275;
    const auto real = photograph([&] { polygon_orientation(&angle, nullptr, nullptr, nullptr, nullptr, nullptr); });
    Described d;
    d.window.titleCount = 2;
    d.window.title[0] = "Polygon Orientation";
    d.window.columns = 3;
    d.entry = make_entry("Angle:", 3, 3, d.entryText);
    d.window.entry = &d.entry;
    Button* okay = d.push("Okay");
    Button* cancel = d.push("Cancel");
    d.window.focus = d.window.defaultButton = okay;
    d.window.cancelButton = cancel;
    set_window_column(&d.window, 0, {&d.entry});
    // A column holding nothing but spaces keeps the entry and the buttons apart; the number of
    // spaces decides the gap and so the picture.
    set_window_column(&d.window, 1, {d.label("   ")});
    set_window_column(&d.window, 2, {okay, cancel});
    link_focus_ring({okay, cancel});
    expectSame(real, photograph(d, [&] { set_entry_text(&d.window, &d.entry, "275"); }));
}

// Opened, and again after a visit to "Orientation" (the focus left on that button, the
// typed sides kept, the status line naming the new angle).
TEST_F(DialogLookTest, ThePolygonDefinition) {
    for (bool afterOrientation : {false, true}) {
        SCOPED_TRACE(afterOrientation ? "after Orientation" : "opened");
        int sides = 7, angle = 30;
        // Backspace removes the "7" and "12" replaces it. Two Tabs lead from Okay over Cancel to
        // Orientation, and Enter opens that dialog. There two Backspaces clear "30", "90" is typed
        // and Enter accepts it, which returns to the first dialog for the snap.
        const std::string visit = "key Backspace\ntype \"12\"\nkey Tab\nkey Tab\nkey Enter\nkey Backspace\nkey Backspace\ntype \"90\"\nkey Enter\n";
        const auto real = photograph([&] { polygon_definition(&sides, &angle, nullptr, nullptr, nullptr, nullptr, nullptr); },
                                     afterOrientation ? visit : "");
        Described d;
        d.window.titleCount = 2;
        d.window.title[0] = "Polygon Definition";
        std::strcpy(d.status, afterOrientation ? "Current Orientation: 90 degrees" : "Current Orientation: 30 degrees");
        d.window.status = d.status;
        d.window.columns = 3;
        d.entry = make_entry("Number of Sides:", 2, 2, d.entryText);
        d.window.entry = &d.entry;
        Button* okay = d.push("Okay");
        Button* cancel = d.push("Cancel");
        Button* orientation = d.push("Orientation");
        d.window.defaultButton = okay;
        d.window.focus = okay;
        d.window.cancelButton = cancel;
        set_window_column(&d.window, 0, {d.label(), &d.entry});
        set_window_column(&d.window, 1, {d.label(" ")});
        set_window_column(&d.window, 2, {okay, cancel, orientation});
        link_focus_ring({okay, cancel, orientation});
        const auto described = photograph([&] {
            window_layout(&d.window);
            // Focus moves before the opening so that the window is first drawn with Orientation
            // focused, while Okay remains the default button.
            if (afterOrientation) d.window.focus = orientation;
            window_open(&d.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
            set_entry_text(&d.window, &d.entry, afterOrientation ? "12" : "7");
            flush_input();
            window_run_blinking(&d.window, nullptr, nullptr);
            window_close(&d.window, nullptr);
        });
        expectSame(real, described);
    }
}

// ----- keys typed before, the screen after, too little memory ---------------------------------
TEST_F(DialogLookTest, KeysTypedBeforeTheDialogAreDropped) {
    // The dialogs write their answers to these variables, and the lambdas below capture them by
    // reference, so `unchanged` sees the values left after the dialog has closed.
    int choice = 0, size = 7, tw = 1, lw = 1, font = 0, angle = 45, sides = 5;
    EffectChoice effect{2, 10, 2, 0};
    struct Run {
        const char* name;
        // Chosen so that a key that got through would alter the answer: Down would move size 7 to
        // 8, and a '9' would add a digit to the angle 45 or to the 5 sides.
        int typedAhead;  // Down for a list, a digit for an entry
        std::function<int()> dialog;
        std::function<bool()> unchanged;
    };
    const std::vector<Run> runs = {
        {"File Menu", KEY_DOWN, [&] { return file_menu(&choice, nullptr, nullptr, nullptr, nullptr, nullptr); }, [&] { return choice == 0; }},
        {"Text and Line Settings", KEY_DOWN,
         [&] { return text_line_settings(&size, &tw, &lw, &font, nullptr, nullptr, nullptr, nullptr, nullptr); }, [&] { return size == 7; }},
        {"3D effect", KEY_DOWN, [&] { return choose_3d_effect(&effect, 6, nullptr, nullptr, nullptr, nullptr, nullptr); },
         [&] { return effect.effect == 2; }},
        {"Polygon Orientation", '9', [&] { return polygon_orientation(&angle, nullptr, nullptr, nullptr, nullptr, nullptr); },
         [&] { return angle == 45; }},
        {"Polygon Definition", '9', [&] { return polygon_definition(&sides, &angle, nullptr, nullptr, nullptr, nullptr, nullptr); },
         [&] { return sides == 5; }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        shownMessages.clear();
        script("key Enter\n" + safetyNet);
        // Put in before the dialog starts, so it is already waiting when the dialog opens. The
        // dialog has to discard it and still take the scripted Enter that follows.
        keys({r.typedAhead});
        // file_menu answers with the key that ended it, 13 for Enter, whereas the other four
        // return 1 when accepted.
        EXPECT_EQ(r.dialog(), r.name == std::string("File Menu") ? 13 : 1);
        EXPECT_TRUE(r.unchanged());
        EXPECT_TRUE(shownMessages.empty());
    }
    // The command list answers with the function key pressed, so a kept F7 would be returned as
    // KEY_F7. The expected 0 shows that the 'a' ended it instead.
    script("key 'a'\n" + safetyNet);
    keys({KEY_F7});
    EXPECT_EQ(command_list(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

// Each dialog puts the screen back as it was when it closes, and Tab leads from Okay to
// Cancel.
TEST_F(DialogLookTest, TheScreenIsBackAndTabLeadsToCancel) {
    int choice = 2, size = 7, tw = 1, lw = 1, font = 0, angle = 45, sides = 5, saved = 0;
    EffectChoice effect{2, 10, 2, 0};
    const std::vector<std::pair<const char*, std::function<int()>>> runs = {
        {"File Menu", [&] { return file_menu(&choice, nullptr, nullptr, nullptr, nullptr, &saved) == 27 ? 0 : 1; }},
        {"Text and Line Settings", [&] { return text_line_settings(&size, &tw, &lw, &font, nullptr, nullptr, nullptr, nullptr, &saved); }},
        {"3D effect", [&] { return choose_3d_effect(&effect, 6, nullptr, nullptr, nullptr, nullptr, &saved); }},
        {"Polygon Orientation", [&] { return polygon_orientation(&angle, nullptr, nullptr, nullptr, nullptr, &saved); }},
        {"Polygon Definition", [&] { return polygon_definition(&sides, &angle, nullptr, nullptr, nullptr, nullptr, &saved); }},
    };
    for (const auto& [name, dialog] : runs) {
        SCOPED_TRACE(name);
        mouse_hide();
        // A coloured ground with an ellipse across the middle gives the dialogs a picture to
        // cover. On an empty screen, blanking the area would look the same as restoring it.
        set_fill_color(5);
        gfx::bar(0, 0, 639, 479);
        set_fill_color(12);
        gfx::fillellipse(320, 240, 200, 150);
        mouse_show();
        const std::vector<uint8_t> before(vga::pixels(), vga::pixels() + 640 * 480);
        // Enter alone would accept, as focus starts on Okay. The result 0 therefore also proves
        // that a single Tab reached Cancel.
        script("key Tab\nkey Enter\n" + safetyNet);
        EXPECT_EQ(dialog(), 0);  // cancelled
        EXPECT_EQ(saved, 1);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), vga::pixels()));
    }
    // Cancelling must leave the caller's values untouched, so they still equal the ones they were
    // given at the top.
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(std::vector<int>({size, tw, lw, font, angle, sides}), std::vector<int>({7, 1, 1, 0, 45, 5}));
}

// Without memory to keep the screen the dialogs still open and work; a message box that
// could not keep the screen either leaves the dialog drawn again as it was.
TEST_F(DialogLookTest, WithoutMemoryForTheScreen) {
    // With no handler set, messages are no longer recorded but shown in a real box, which takes
    // memory and keys of its own. That is why the script below has a second Enter after "41".
    set_message_handler(nullptr);
    // Takes all but 4096 bytes of the memory above the heap top, too little to keep the screen
    // under a dialog. It is held until the end so that every dialog below meets the same shortage.
    void* rest = heap::alloc(heap::free_above_top() - 4096);
    ASSERT_NE(rest, nullptr);
    // `saved` starts at 1, so the 0 expected later must have been written by the dialog.
    int sides = 5, angle = 30, saved = 1, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The first Enter submits 41 sides, which is refused with a message, and the second closes the
    // box. The second picture then shows the dialog drawn again. One Backspace before "9" is
    // enough to end with 9 sides, so the refused "41" does not remain in the entry.
    script("snap " + dir.file("before.png") + "\nkey Backspace\ntype \"41\"\nkey Enter\nkey Enter\nsnap " + dir.file("after.png") +
           "\nkey Backspace\ntype \"9\"\nkey Enter\n" + safetyNet);
    EXPECT_EQ(polygon_definition(&sides, &angle, &x1, &y1, &x2, &y2, &saved), 1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(sides, 9);
    const auto before = read_png(dir.file("before.png")), after = read_png(dir.file("after.png"));
    ASSERT_TRUE(before && after);
    // Allows a difference of one character cell at most; a larger part of the dialog left undrawn
    // after the message box would exceed it.
    EXPECT_LE(pixels_differing(*before, *after, x1, y1, x2, y2), char_width() * text_height());
    // Closing could only blank what the dialog covered.
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) ASSERT_EQ(vga::pixels()[y * 640 + x], 0);
    // The other dialogs open and answer too.
    EffectChoice effect{1, 10, 2, 0};
    script("key Backspace\nkey Backspace\ntype \"25\"\nkey Enter\n" + safetyNet);
    EXPECT_EQ(choose_3d_effect(&effect, 6, nullptr, nullptr, nullptr, nullptr, &saved), 1);
    EXPECT_EQ(effect.levels, 25);
    int size = 7, tw = 1, lw = 1, font = 0;
    script("key Down\nkey Enter\n" + safetyNet);
    EXPECT_EQ(text_line_settings(&size, &tw, &lw, &font, nullptr, nullptr, nullptr, nullptr, &saved), 1);
    EXPECT_EQ(size, 8);
    int choice = 0;
    script("key Down\nkey Enter\n" + safetyNet);
    EXPECT_EQ(file_menu(&choice, nullptr, nullptr, nullptr, nullptr, &saved), 13);
    EXPECT_EQ(choice, 1);
    script("key F2\n" + safetyNet);
    EXPECT_EQ(command_list(nullptr, nullptr, nullptr, nullptr, &saved), KEY_F2);
    // The angle is still 30, so the third Backspace meets an empty entry and must do no harm
    // before "5" is typed.
    script("key Backspace\nkey Backspace\nkey Backspace\ntype \"5\"\nkey Enter\n" + safetyNet);
    EXPECT_EQ(polygon_orientation(&angle, nullptr, nullptr, nullptr, nullptr, &saved), 1);
    EXPECT_EQ(angle, 5);
    heap::free(rest);
}

// Leading spaces and one sign are accepted, and reading stops at the first character that is not a
// digit, so "5a" gives 5. Text without a number at its start gives 0, which a caller cannot tell
// from a typed "0".
TEST(EntryNumber, DecimalAtTheStart) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 0}, {"12", 12}, {" 7", 7}, {"  40", 40}, {"-1", -1}, {"+3", 3}, {"5a", 5}, {"a5", 0}, {"359", 359}, {"0", 0}, {"-", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(entryNumber(text), value) << '"' << text << '"';
}

}  // namespace
