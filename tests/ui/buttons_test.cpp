// Buttons in a running window: the Tab ring, push buttons ending the run, radio groups,
// check boxes, Esc, and the keys and clicks that mean nothing.
#include <string>
#include <vector>

#include "tests/support/outline_check.h"
#include "tests/support/png_image.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

// The dialog the tests share: radio buttons, a label as a gap and a check box in column 0, push
// buttons in column 1. The focus ring leaves the label out and is closed, so Shift-Tab from
// `multi` reaches `defaults`, then `cancel`, then `okay`. The window and the links hold the
// addresses of the members, so an Options must stay where it was built.
struct Options {
    Button multi = make_toggle_button("Multicolor", 1);
    Button mono = make_toggle_button("Monochrome");
    Button grey = make_toggle_button("Grey");
    Label gap = make_label();
    Button dots = make_toggle_button("Show fusion dots");
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    Button defaults = make_push_button("Defaults");
    Window window;

    // Without `withCancel` only the window's cancel role is left out; the Cancel button still
    // stands in its column and in the ring.
    explicit Options(bool withCancel = true) {
        window.columns = 2;
        window.titleCount = 1;
        window.title[0] = "Options";
        window.focus = &multi;
        window.defaultButton = &okay;
        if (withCancel) window.cancelButton = &cancel;
        set_window_column(&window, 0, {&multi, &mono, &grey, &gap, &dots});
        set_window_column(&window, 1, {&okay, &cancel, &defaults});
        link_focus_ring({&multi, &mono, &grey, &dots, &okay, &cancel, &defaults});
        link_radio_group({&multi, &mono, &grey});
        window_layout(&window);
        window.focus = &multi;  // the tests start on the first radio button
        window_open(&window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    }
    ~Options() { window_close(&window, nullptr); }
    std::vector<int> radios() const { return {multi.state, mono.state, grey.state}; }
};

class Buttons : public Toolkit {
protected:
    void SetUp() override { boot({.mode = 5}); }
};

// Each row gets a fresh dialog with the focus on `multi`, and its keys are queued before the run
// starts. Three Tabs pass `mono` and `grey` and land on `dots`, where one Enter gives state 1 and
// a second gives 0. Enter on a toggle must not end the run; the closing Esc does, with 27 and the
// flag set.
TEST_F(Buttons, KeysWorkTheFocusRingAndTheToggles) {
    struct Row {
        const char* what;
        std::vector<int> keys;  // before the key that ends the run
        std::vector<int> radios;
        int dots;
    };
    const Row rows[] = {
        {"enter on an already chosen radio button", {KEY_ENTER}, {1, 0, 0}, 0},
        {"tab and enter choose the next radio", {KEY_TAB, KEY_ENTER}, {0, 1, 0}, 0},
        {"the choice moves on", {KEY_TAB, KEY_ENTER, KEY_TAB, KEY_ENTER}, {0, 0, 1}, 0},
        {"shift-tab comes back", {KEY_TAB, KEY_TAB, KEY_SHIFT_TAB, KEY_ENTER}, {0, 1, 0}, 0},
        {"up and down move the focus without a list", {KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER}, {0, 1, 0}, 0},
        {"a check box flips", {KEY_TAB, KEY_TAB, KEY_TAB, KEY_ENTER}, {1, 0, 0}, 1},
        {"and flips back", {KEY_TAB, KEY_TAB, KEY_TAB, KEY_ENTER, KEY_ENTER}, {1, 0, 0}, 0},
        {"keys meaning nothing here", {KEY_F1, 'x', KEY_LEFT, KEY_HOME, KEY_PGDN, KEY_BACKSPACE, KEY_DEL}, {1, 0, 0}, 0},
    };
    for (const Row& r : rows) {
        Options o;
        for (int k : r.keys) keys({k});
        keys({KEY_ESC});
        int esc = 0;
        EXPECT_EQ(window_run(&o.window, nullptr, nullptr, &esc), 27) << r.what;
        EXPECT_EQ(esc, 1) << r.what;
        EXPECT_EQ(o.radios(), r.radios) << r.what;
        EXPECT_EQ(o.dots.state, r.dots) << r.what;
    }
}

// Going back from `multi`, one Shift-Tab reaches `defaults`, two `cancel` and three `okay`. The
// default button returns 13, the cancel button 27 and any other 0. Enter on Cancel thus returns
// the same 27 as the Esc key, and only the `esc` flag tells them apart.
TEST_F(Buttons, APushButtonEndsTheRun) {
    struct Row {
        const char* what;
        std::vector<int> keys;
        int result;
        // A member pointer, because the Options it applies to is built later, once per row.
        Button Options::*pressed;
    };
    const Row rows[] = {
        {"the default button", {KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ENTER}, 13, &Options::okay},
        {"the cancel button", {KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ENTER}, 27, &Options::cancel},
        {"another push button", {KEY_SHIFT_TAB, KEY_ENTER}, 0, &Options::defaults},
    };
    for (const Row& r : rows) {
        Options o;
        for (int k : r.keys) keys({k});
        // Neither 0 nor 1, so the 0 expected below must have been written by the run.
        int esc = 5;
        EXPECT_EQ(window_run(&o.window, nullptr, nullptr, &esc), r.result) << r.what;
        EXPECT_EQ(esc, 0) << r.what;
        EXPECT_EQ((o.*r.pressed).state, 1) << r.what;
        // Pushed buttons are off again at the next opening; toggles keep their state.
        window_open(&o.window, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
        EXPECT_EQ((o.*r.pressed).state, 0) << r.what;
        EXPECT_EQ(o.multi.state, 1);
    }
}

// Both Esc keys must be passed over without ending the run or moving the focus: the three
// Shift-Tabs after them still have to reach `okay`, whose Enter returns 13.
TEST_F(Buttons, EscWithoutACancelButtonDoesNothing) {
    Options o(false);
    keys({KEY_ESC, KEY_ESC, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ENTER});
    int esc = 7;
    EXPECT_EQ(window_run(&o.window, nullptr, nullptr, &esc), 13);
    EXPECT_EQ(esc, 0);
}

// The clicks on `grey` and `dots` change their states. Those on the gap label and near the
// window's top right corner, and the right click on `okay`, must do nothing: had the right click
// counted, the run would have ended there with 13. The click on `defaults` comes last because it
// ends the run, with 0.
TEST_F(Buttons, ClicksPressButtonsWithoutMovingTheFocus) {
    Options o;
    // Button positions are relative to the window, so its corner is added to get screen
    // coordinates.
    script(click_on(o.window, o.grey) + click_on(o.window, o.dots) + click_on(o.window, o.gap) +
           "click " + std::to_string(o.window.x + o.window.w - 3) + " " + std::to_string(o.window.y + 3) + "\n" +
           "rclick " + std::to_string(o.window.x + o.okay.x + 4) + " " + std::to_string(o.window.y + o.okay.y + 4) + "\n" +
           click_on(o.window, o.defaults));
    EXPECT_EQ(window_run_blinking(&o.window, nullptr, nullptr), 0);
    EXPECT_EQ(o.radios(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(o.dots.state, 1);
    EXPECT_EQ(o.defaults.state, 1);
    EXPECT_EQ(o.okay.state, 0);
    EXPECT_EQ(o.window.focus, &o.multi);
}

TEST_F(Buttons, AFocusedToggleShowsAsABand) {
    Options o;
    // Below the label and clear of the circle.
    auto band = [&o](const Button& b) { return vga::get_pixel(o.window.x + b.x + b.w / 2, o.window.y + b.y + b.h - 2); };
    // `multi` has the focus from the opening on, so its band is there before any key is handled.
    EXPECT_EQ(band(o.multi), ui_mid());
    EXPECT_EQ(band(o.mono), ui_white());
    // Tab moves the band to `mono`, and Esc ends the run. The window is closed only when `o` goes
    // out of scope, so its pixels can still be read after the run.
    keys({KEY_TAB, KEY_ESC});
    window_run(&o.window, nullptr, nullptr, nullptr);
    EXPECT_EQ(band(o.multi), ui_white());
    EXPECT_EQ(band(o.mono), ui_mid());
}

// Checks a patch of 4 x 4 pixels on the focused button. The pattern follows screen coordinates,
// not the button's corner: a pixel at (20, 10) has the even sum 30 and must be 1, its neighbour at
// (21, 10) must be 0.
TEST_F(Buttons, OnTwoColourModesTheBandIsACheckerboard) {
    // SetUp has already booted mode 5; this second boot must come before the Options, which is
    // laid out for the screen in use.
    boot({.mode = 1});
    Options o;
    // Between the circle (16 pixels wide) and the label (from 3 * 7 pixels on).
    const int x0 = o.window.x + o.multi.x + 16, y0 = o.window.y + o.multi.y + 1;
    int wrong = 0;
    for (int y = y0; y < y0 + 4; ++y)
        for (int x = x0; x < x0 + 4; ++x) wrong += vga::get_pixel(x, y) != ((x + y) % 2 == 0 ? 1 : 0);
    EXPECT_EQ(wrong, 0);
}

}  // namespace

// The round outlines of radio buttons and check boxes, as a snapshot shows them in the
// four screen sizes: every button that is off is a closed one-pixel curve.
class ToggleOutlines : public Toolkit {};

// Takes a snapshot of the dialog in each mode and hands the outline check a view of every toggle
// that starts off. `multi` is left out because it starts chosen.
TEST_F(ToggleOutlines, AreClosedOnePixelCurvesInEveryScreenSize) {
    struct Case {
        settings::Adapter adapter;
        int mode;
    } const cases[] = {{settings::Adapter::vga, 5}, {settings::Adapter::vga, 4}, {settings::Adapter::vga, 0},
                       {settings::Adapter::hercules, 6}};
    for (const Case& c : cases) {
        boot({.adapter = c.adapter, .mode = c.mode});
        Options options;
        const std::string png = dir.file("toggles.png");
        ASSERT_TRUE(host::snapshot(png));
        const std::optional<PngImage> snap = read_png(png);
        ASSERT_TRUE(snap);
        // The two radii are scaled separately, so the outline may be wider than it is high. They
        // also serve as the offset from the button's corner to the centre of its ring.
        const int rx = scale_x(14), ry = scale_y(14);
        for (const Button* b : {&options.mono, &options.grey, &options.dots}) {
            const int cx = options.window.x + b->x + rx, cy = options.window.y + b->y + ry;
            // Reading the colour from the picture itself keeps the test independent of the
            // palette. `at` then takes offsets from the centre, so (-rx, 0) is this very pixel and
            // gives 1.
            const uint32_t ring = snap->at(cx - rx, cy);  // the outline's colour, on its left end
            auto at = [&](int x, int y) { return snap->at(cx + x, cy + y) == ring ? 1 : 0; };
            EXPECT_EQ(outline_check::fault(at, rx, ry, 1), "") << screen_width() << " x " << screen_height() << " "
                                                                << b->label;
        }
        TearDown();
    }
}
