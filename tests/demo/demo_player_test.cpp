// The script player on the in-process virtual PC: each kind of step carried out in the
// opened editor, the waits and what they throw away, the mouse taken and given back, the
// windows the user gets in hand, and the internal errors of a corrupt script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demo/demo_player.h"
#include "core/program_file.h"
#include "draw/screen/colour_box.h"
#include "draw/editor.h"
#include "tests/draw/editor_fixture.h"
#include "tests/support/screen_text.h"
#include "video/pointer.h"

namespace {

using Steps = std::vector<DemoStep>;

DemoStep key(int code, int delay = 0) { return {step_key, static_cast<int16_t>(delay), static_cast<int16_t>(code), 0}; }
DemoStep point(int x, int y, int delay = 0) {
    return {step_point, static_cast<int16_t>(delay), static_cast<int16_t>(x), static_cast<int16_t>(y)};
}
DemoStep step(int type, int arg1 = 0, int arg2 = 0, int delay = 0) {
    return {static_cast<int16_t>(type), static_cast<int16_t>(delay), static_cast<int16_t>(arg1), static_cast<int16_t>(arg2)};
}
const DemoStep theEnd = step(step_end);

// What the idle routine saw: the tick and the cursor at every call.
struct Seen {
    uint32_t tick;
    int x, y;
};
std::vector<Seen> seen;
void (*alsoOnIdle)() = nullptr;
void recordingIdle() {
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    seen.push_back({read_ticks(), x, y});
    if (alsoOnIdle) alsoOnIdle();
}

// The editor's screen opened the way runEditor opens it for a demonstration: the
// script is started first, so that the mouse is already taken away.
class DemoPlayerTest : public EditorTest {
protected:
    Steps steps;
    bool started = false;

    void SetUp() override {
        EditorTest::SetUp();
        seen.clear();
        alsoOnIdle = nullptr;
    }
    void TearDown() override {
        if (screenOpen) closeScreen();
        demo_stop();
        bios::set_shift_flags(0);
        EditorTest::TearDown();
    }

    // The user's input is `lines` from the start.
    // `counted` steps of the script are the player's (all when negative).
    void openUnder(const std::string& lines, Steps script, const Machine& m = machineFor(vga640x480), int counted = -1) {
        close_video();
        boot(m);
        ASSERT_EQ(readHelpTable(), 1);
        this->script(lines);
        settings::mutable_for_tests().drives[3] = dir.path();
        dos::init(program_file().c_str());
        editor = EditorState{};
        setDefaultColorMap(editor.map, num_colors());
        resetRememberedWindowValues();
        steps = std::move(script);
        demo_start({steps.data(), counted < 0 ? static_cast<int>(steps.size()) : counted});
        ASSERT_TRUE(openEditorScreen());
        screenOpen = true;
        resetPool();
        clearDrawingArea();
    }
    static int next() { return get_event(recordingIdle); }
    static std::pair<int, int> cursorAt() {
        int x = 0, y = 0;
        cursorPosition(&x, &y);
        return {x, y};
    }
};

TEST_F(DemoPlayerTest, KeyStepsHandOverTheirCodesAfterTheirDelay) {
    openUnder("", {key('a', 18), key(KEY_F7), key(KEY_ENTER, 3), theEnd});
    const uint32_t start = read_ticks();
    EXPECT_EQ(next(), 'a');
    EXPECT_GE(tick_difference(read_ticks(), start), 18u);
    EXPECT_EQ(next(), KEY_F7);
    EXPECT_EQ(next(), KEY_ENTER);
    EXPECT_EQ(demo_attached(), 1);
}

TEST_F(DemoPlayerTest, APointGlidesThereInMovesOfAtMostThreeCursorSteps) {
    struct Case {
        int mode;
        int x, y;                                   // the step's arguments (640 x 480 space)
        std::vector<std::pair<int, int>> positions;  // where the cursor stands after each move
    };
    // From the screen centre; moves of at most 3 cursor steps, 3 x sx(16) = 24 by 3 x
    // sy(16) = 24 on 640 x 480 and 3 x 4 by 3 x 3 on 320 x 200, where the target
    // (600, 400) is ((2 * 600 * 320 + 640) / 1280, (2 * 400 * 200 + 480) / 960) = (300, 167).
    const Case cases[] = {
        {vga640x480, 600, 400, {{344, 264}, {368, 288}, {392, 312}, {416, 336}, {440, 360}, {464, 384}, {488, 400},
                                {512, 400}, {536, 400}, {560, 400}, {584, 400}, {600, 400}}},
        {vga640x480, 300, 230, {{300, 230}}},
        {vga640x480, 321, 240, {{321, 240}}},  // one pixel is a move too
        {vga640x480, 320, 241, {{320, 241}}},
        // Above the drawing area: moves of 24 up to its top row, 10, where the cursor stops.
        {vga640x480, 320, 0, {{320, 216}, {320, 192}, {320, 168}, {320, 144}, {320, 120}, {320, 96}, {320, 72},
                              {320, 48}, {320, 24}, {320, 10}}},
        {cga320x200, 600, 400, {{172, 109}, {184, 118}, {196, 127}, {208, 136}, {220, 145}, {232, 154}, {244, 163},
                                {256, 167}, {268, 167}, {280, 167}, {292, 167}, {300, 167}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        openUnder("", {point(c.x, c.y), theEnd}, machineFor(c.mode));
        seen.clear();
        const uint32_t start = read_ticks();
        EXPECT_EQ(next(), KEY_ENTER);
        std::vector<std::pair<int, int>> moves;
        std::pair<int, int> last = {screen_width() / 2, screen_height() / 2};
        for (const Seen& s : seen)
            if (std::make_pair(s.x, s.y) != last) moves.push_back(last = {s.x, s.y});
        EXPECT_EQ(moves, c.positions);
        EXPECT_EQ(cursorAt(), c.positions.back());
        // Two ticks before every move, six after the last.
        EXPECT_GE(tick_difference(read_ticks(), start), 2 * c.positions.size() + 6);
        closeScreen();
        demo_stop();
    }
}

// A point of the script's 640 x 480 space lands on the nearest pixel of the screen, a
// half going up; only screens of another width than 640 show it across.
TEST_F(DemoPlayerTest, APointLandsOnTheNearestPixel) {
    Machine hercules;
    hercules.adapter = settings::Adapter::hercules;
    hercules.mode = 6;
    struct Case {
        Machine machine;
        int width, height, x, y;
    };
    const Case cases[] = {
        {machineFor(cga320x200), 320, 200, 301, 201},  // 150.5, 83.75
        {machineFor(cga320x200), 320, 200, 299, 203},  // 149.5, 84.58
        {hercules, 720, 348, 404, 300},                // 454.5, 217.5
        {hercules, 720, 348, 403, 301},                // 453.375, 218.225
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + ": " + std::to_string(c.x) + ", " + std::to_string(c.y));
        openUnder("", {point(c.x, c.y), theEnd}, c.machine);
        EXPECT_EQ(next(), KEY_ENTER);
        const std::pair<int, int> nearest{static_cast<int>(std::floor(c.x * c.width / 640.0 + 0.5)),
                                          static_cast<int>(std::floor(c.y * c.height / 480.0 + 0.5))};
        EXPECT_EQ(cursorAt(), nearest);
        closeScreen();
        demo_stop();
    }
}

TEST_F(DemoPlayerTest, AToolStepGlidesToTheMiddleOfTheCell) {
    // Tool box cells are 28 x 28 from x 48 on 640 x 480 and 14 x 12 from x 24 on 320 x 200.
    struct Case {
        int mode, cell, x, y;
    } const cases[] = {
        {vga640x480, 6, 48 + 14, 6 * 28 + 14},
        {vga640x480, 0, 48 + 14, 14},
        {cga320x200, 4, 24 + 7, 4 * 12 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        openUnder("", {step(step_tool, c.cell), theEnd}, machineFor(c.mode));
        EXPECT_EQ(next(), KEY_ENTER);
        EXPECT_EQ(cursorAt(), std::make_pair(c.x, c.y));
        closeScreen();
        demo_stop();
    }
}

TEST_F(DemoPlayerTest, AColourStepChoosesTheCellOfThatLevelAndRecolours) {
    // With the default map the colour box lists the levels from the highest down: level
    // 0 is cell N / 2. Levels beyond the mode's range take its end (-7..8 for 16 colours,
    // -1..2 for 4, -1..1 for 3); colour 15, 3 and 2 stand for level -1.
    struct Case {
        int mode, level, cell, colour;
    } const cases[] = {
        {vga640x480, 0, 8, 0},   {vga640x480, -1, 9, 15},  {vga640x480, 1, 7, 1},    {vga640x480, 8, 0, 8},
        {vga640x480, 12, 0, 8},  {vga640x480, -7, 15, 9},  {vga640x480, -9, 15, 9},  {cga320x200, 0, 2, 0},
        {cga320x200, 2, 0, 2},   {cga320x200, -1, 3, 3},   {cga320x200, -3, 3, 3},   {cga640x200, 0, 1, 0},
        {cga640x200, 1, 0, 1},   {cga640x200, -1, 2, 2},   {cga640x200, 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " level " + std::to_string(c.level));
        openUnder("", {step(step_colour, c.level), key('k'), theEnd}, machineFor(c.mode));
        DrawObject* box = rectangle(200, 100, 300, 150);
        ASSERT_TRUE(box);
        selectObject(box);
        EXPECT_EQ(next(), 'k');
        EXPECT_EQ(colourBox().selectedCell, c.cell);
        EXPECT_EQ(colourOfCell(colourBox().selectedCell), c.colour);
        EXPECT_EQ(box->colour(), c.colour);  // as a click on the cell does
        closeScreen();
        demo_stop();
    }
}

TEST_F(DemoPlayerTest, SkipStepsTestTheNumberOfColours) {
    struct Case {
        int mode;
        std::vector<int> codes;
    } const cases[] = {
        {vga640x480, {'b', 'c', 'd', 'e'}},
        {cga320x200, {'a', 'b', 'e'}},
        {cga640x200, {'a', 'b', 'e'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        openUnder("", {step(step_skip_if_colours, 16, 1), key('a'), key('b'), step(step_skip_unless_colours, 16, 2), key('c'),
                   key('d'), key('e'), theEnd},
                  machineFor(c.mode));
        std::vector<int> got;
        for (std::size_t i = 0; i < c.codes.size(); ++i) got.push_back(next());
        EXPECT_EQ(got, c.codes);
        closeScreen();
        demo_stop();
    }
}

// Keys the user types before a step and while it waits never reach the editor.
TEST_F(DemoPlayerTest, KeysTypedMeanwhileAreThrownAway) {
    openUnder("", {key('a', 10), key('b'), theEnd});
    keys({'x', KEY_F6, KEY_ENTER});
    alsoOnIdle = [] {
        if (seen.size() == 3) Toolkit::keys({'y', KEY_ESC});
    };
    EXPECT_EQ(next(), 'a');
    EXPECT_EQ(key_waiting(), 0);
    keys({'z'});
    EXPECT_EQ(next(), 'b');  // a step without a delay throws them away as well
    EXPECT_EQ(key_waiting(), 0);
}

TEST_F(DemoPlayerTest, BothShiftKeysTakeTheDelaysAway) {
    struct Case {
        uint8_t flags;
        bool waits;
    } const cases[] = {
        {bios::left_shift | bios::right_shift, false},
        {bios::left_shift, true},
        {bios::right_shift, true},
        {bios::left_shift | bios::right_shift | bios::ctrl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        openUnder("", {key('a', 18), point(600, 400, 18), theEnd});
        bios::set_shift_flags(c.flags);
        seen.clear();
        align_to_tick();
        const uint32_t start = read_ticks();
        EXPECT_EQ(next(), 'a');
        EXPECT_EQ(next(), KEY_ENTER);
        EXPECT_EQ(cursorAt(), std::make_pair(600, 400));
        // 18 + 18 ticks of delay, 6 moves of 2 ticks and 6 ticks at the end.
        if (c.waits) {
            EXPECT_GE(tick_difference(read_ticks(), start), 54u);
        } else {
            // Only what reading the clock lets pass (a 256th of a tick each time).
            EXPECT_LT(tick_difference(read_ticks(), start), 2u);
            EXPECT_TRUE(seen.empty());  // not one turn of a wait
        }
        closeScreen();
        demo_stop();
    }
}

TEST_F(DemoPlayerTest, AWaitForAKeyHandsOverTheUsersKey) {
    openUnder("key 'q'\n", {step(step_wait_key), key('r'), theEnd});
    EXPECT_EQ(next(), 'q');
    EXPECT_EQ(next(), 'r');
}

TEST_F(DemoPlayerTest, StartTakesTheMouseAndStopGivesItBack) {
    boot(machineFor(vga640x480));
    script("");
    ASSERT_EQ(mouse_in_use(), 1);
    ASSERT_TRUE(mouse_driver::pointer_visible());
    const int hidden = mouse_hide_count();
    demoMessageCount = 5;
    const Steps one = {key('a'), theEnd};
    demo_start({one.data(), 2});
    EXPECT_EQ(mouse_in_use(), 0);
    EXPECT_FALSE(mouse_driver::pointer_visible());
    EXPECT_EQ(demoRunning, 1);
    EXPECT_EQ(demoMessageCount, 0);
    EXPECT_EQ(demo_attached(), 1);
    EXPECT_EQ(get_event(nullptr), 'a');
    demo_stop();
    EXPECT_EQ(mouse_in_use(), 1);
    EXPECT_TRUE(mouse_driver::pointer_visible());
    EXPECT_EQ(mouse_hide_count(), hidden);
    EXPECT_EQ(demoRunning, 0);
    EXPECT_EQ(demo_attached(), 0);
    demo_stop();  // no demonstration any more: nothing changes
    EXPECT_EQ(mouse_hide_count(), hidden);
    EXPECT_TRUE(mouse_driver::pointer_visible());

    // Without the mouse in use at the start it stays unused.
    mouse_hide();
    mouse_set_in_use(0);
    demo_start({one.data(), 2});
    demo_stop();
    EXPECT_EQ(mouse_in_use(), 0);
}

TEST_F(DemoPlayerTest, TheHelpTextIsTheUsersWithTheMouseAndThePictureComesBack) {
    // Help text 7 at 70 % of 640 x 480 is 448 x 336 at (96, 72); "Okay" lies in the
    // button row at the text area's foot (336 - 8 - 16 = 312 down), x 288 to 335.
    // Clicks on it page on, and close the text on its last page.
    std::string clicks;
    for (int i = 0; i < 19; ++i) clicks += "click 311 391\n";
    openUnder(clicks, {step(step_help, 7), key('n'), theEnd});
    DrawObject* box = rectangle(150, 150, 400, 300, 3);
    ASSERT_TRUE(box);
    EXPECT_EQ(next(), 'n');
    EXPECT_EQ(mouse_in_use(), 0);  // taken away again
    EXPECT_EQ(demo_attached(), 1);
    EXPECT_EQ(cursorHideCount(), 0);  // the crosshair is back
    EXPECT_EQ(pixel(200, 200), colourOfCell(3));  // the rectangle under the text, redrawn
    EXPECT_EQ(pixel(120, 100), 0);
}

// A click made while the mouse was away (on the place of the help's "Okay", which pages
// on) is not delivered to the help text when the mouse comes back: it opens on page 0.
TEST_F(DemoPlayerTest, ClicksWhileTheMouseIsAwayAreForgotten) {
    openUnder("snap " + dir.file("first.png") + "\nkey Esc\n", {key('a', 5), step(step_help, 7), key('n'), theEnd});
    EXPECT_EQ(next(), 'a');
    mouse_driver::host_move_to_pixel(311, 391);
    mouse_driver::host_button(0, true);
    mouse_driver::host_button(0, false);
    EXPECT_EQ(next(), 'n');
    const std::optional<PngImage> first = read_png(dir.file("first.png"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(screen_text::shows(*first, "Drawing Demo"));
}

TEST_F(DemoPlayerTest, PressesOfEitherButtonWhileTheMouseIsAwayAreForgotten) {
    boot(machineFor(vga640x480));
    script("");
    const Steps one = {key('a'), theEnd};
    demo_start({one.data(), 2});
    for (int button : {0, 1}) {
        mouse_driver::host_button(button, true);
        mouse_driver::host_button(button, false);
    }
    demo_stop();
    for (int button : {0, 1}) {
        int count = -1;
        mouse_presses(button, &count, nullptr, nullptr);
        EXPECT_EQ(count, 0) << button;
    }
}

TEST_F(DemoPlayerTest, EscInTheHelpOrQuitTextRunsTheQuitSequence) {
    struct Case {
        int type;
        const char* closing;
        std::vector<int> codes;
    } const cases[] = {
        {step_help_or_quit, "key Esc\n", {KEY_ESC, KEY_PGDN, KEY_ENTER}},
        {step_help_or_quit, "key PgDn x19\nkey Enter\n", {'n'}},
        {step_help, "key Esc\n", {'n'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        openUnder(c.closing, {step(c.type, 7), key('n'), theEnd});
        std::vector<int> got;
        for (std::size_t i = 0; i < c.codes.size(); ++i) got.push_back(next());
        EXPECT_EQ(got, c.codes);
        closeScreen();
        demo_stop();
    }
}

TEST_F(DemoPlayerTest, TheUserSetsTheOutputOptionsAndItsMessageWaitsForTheUser) {
    // "PCX format" (row 18) with "Send output to printer" is refused with message 26,
    // which waits for Okay here and does not end the demonstration; then to a disk file.
    // The list, "Send output to printer", "Send output to disk file" follow Okay in the
    // focus ring.
    openUnder("key Down x18\nkey Enter\nsnap " + dir.file("refused.png") +
           "\nkey Enter\nkey Tab x3\nkey Enter\nkey Tab x2\nkey Enter\n", {step(step_output_options), key('o'), theEnd});
    editor.outputFormat = 0;
    editor.toPrinter = 1;
    EXPECT_EQ(next(), 'o');
    EXPECT_EQ(editor.outputFormat, 18);
    EXPECT_EQ(editor.toPrinter, 0);
    EXPECT_EQ(demoMessageCount, 0);
    EXPECT_EQ(demoRunning, 1);
    EXPECT_EQ(mouse_in_use(), 0);
    const std::optional<PngImage> refused = read_png(dir.file("refused.png"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(screen_text::shows(*refused, "format can only be  "));
}

TEST_F(DemoPlayerTest, ACorruptScriptIsAnInternalError) {
    // After `handed` events, the very next request ends the program.
    struct Case {
        Steps script;
        int counted;
        int handed;
        int line;
    } const cases[] = {
        {{step(11), theEnd}, -1, 0, 1210},
        {{step(-1), theEnd}, -1, 0, 1210},
        {{key('a', 2), step(40, 0, 0, 3), theEnd}, -1, 1, 1210},
        {{theEnd}, -1, 0, 1215},
        {{key('a'), key('b')}, 1, 1, 1215},  // a script of one step without its end
        {{step(step_skip_unless_colours, 2, 5), key('a')}, -1, 0, 1215},  // skipped past the end
    };
    for (const Case& c : cases) {
        openUnder("", c.script, machineFor(vga640x480), c.counted);
        for (int i = 0; i < c.handed; ++i) EXPECT_EQ(next(), 'a');
        if (c.line == 1210) EXPECT_INTERNAL_ERROR(next(), "demo", 1210);
        else EXPECT_INTERNAL_ERROR(next(), "demo", 1215);
        closeScreen();
        demo_stop();
    }
    EXPECT_INTERNAL_ERROR(demo_next_event(nullptr), "demo", 1165);
}

// ----- the editor under a script -------------------------------------------------------

Steps editorScript;
void startEditorScript(int) { demo_start({editorScript.data(), static_cast<int>(editorScript.size())}); }

// Every event the player hands out, and the screen when the first Esc was handed out;
// with typeAlong the user types and clicks before every step.
std::vector<int> handedOut;
std::vector<uint8_t> atFirstEsc;
bool typeAlong = false;
int typingSource(void (*idle)()) {
    if (typeAlong) {
        for (int code : {KEY_ENTER, KEY_F6, int{'y'}, KEY_DEL, KEY_ESC, KEY_DOWN, KEY_ENTER}) {
            bios::Key k;
            if (code < 256) k.ascii = static_cast<uint8_t>(code);
            else k.scan = static_cast<uint8_t>(code - 256);
            bios::push_key(k);
        }
        mouse_driver::host_move_to_pixel(250, 250);
        for (int button : {0, 1}) {
            mouse_driver::host_button(button, true);
            mouse_driver::host_button(button, false);
        }
    }
    const int event = demo_next_event(idle);
    if (event == KEY_ESC && atFirstEsc.empty()) {
        const vga::Geometry& g = vga::geometry();
        atFirstEsc.assign(vga::pixels(), vga::pixels() + g.width * g.height);
    }
    handedOut.push_back(event);
    if (demo_attached()) set_demo_event_source(typingSource);  // past the player's own
    return event;
}
void startTypingAlong(int) {
    startEditorScript(0);
    set_demo_event_source(typingSource);
}

class DemoEditorTest : public DemoPlayerTest {
protected:
    void start(const Machine& m = machineFor(vga640x480)) {
        bootMachine(m);
        ASSERT_EQ(readHelpTable(), 1);
        handedOut.clear();
        atFirstEsc.clear();
        typeAlong = false;
    }
    void runUnder(Steps script) {
        editorScript = std::move(script);
        EditorDemoHooks hooks;
        hooks.start = startTypingAlong;
        hooks.stop = demo_stop;
        hooks.attached = demo_attached;
        setEditorDemoHooks(hooks);
        EXPECT_EQ(runEditor(1), 1);
    }
};

TEST_F(DemoEditorTest, AMessageBoxClosesByItselfAndEndsTheEditor) {
    start();
    script("");
    // F1 with nothing selected: message 17. Had the editor gone on, the end would have
    // been reached (an internal error).
    const uint32_t before = read_ticks();
    runUnder({key(KEY_F1), theEnd});
    EXPECT_EQ(demoMessageCount, 1);
    EXPECT_GE(tick_difference(read_ticks(), before), 54u);  // 3000 ms
    EXPECT_EQ(handedOut, std::vector<int>({KEY_F1}));
    EXPECT_EQ(demoRunning, 0);
    EXPECT_EQ(mouse_in_use(), 1);  // given back when the editor closed
}

TEST_F(DemoEditorTest, EscInTheFirstHelpTextLeavesThroughTheEditorsMenu) {
    start();
    script("key Esc\n");
    runUnder({step(step_help_or_quit, 7, 0, 1), key(KEY_ESC, 18), theEnd});
    // The File Menu, its last item ("Exit - No Tessarix"), chosen: nothing to save.
    EXPECT_EQ(handedOut, std::vector<int>({KEY_ESC, KEY_PGDN, KEY_ENTER}));
    EXPECT_EQ(demoMessageCount, 0);
}

TEST_F(DemoEditorTest, WhatTheUserTypesAndClicksChangesNothing) {
    // A rectangle and an ellipse, the ellipse selected and recoloured; then Esc, "Exit -
    // No Tessarix" and No to saving.
    const Steps drawing = {step(step_tool, 1), point(200, 100),   point(400, 300),      step(step_colour, 3),
                           step(step_tool, 0), point(300, 200, 2), point(500, 400, 2),   step(step_tool, 6),
                           point(420, 320),    step(step_colour, -2), key(KEY_ESC),      key(KEY_END),
                           key(KEY_ENTER),     key(KEY_TAB),        key(KEY_ENTER),      theEnd};
    std::vector<uint8_t> screens[2];
    std::vector<int> events[2];
    for (int typing = 0; typing < 2; ++typing) {
        start();
        script("");
        typeAlong = typing == 1;
        runUnder(drawing);
        events[typing] = handedOut;
        screens[typing] = atFirstEsc;
    }
    EXPECT_EQ(events[0], std::vector<int>({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER,
                                           KEY_ENTER, KEY_ESC, KEY_END, KEY_ENTER, KEY_TAB, KEY_ENTER}));
    EXPECT_EQ(events[1], events[0]);
    ASSERT_FALSE(screens[0].empty());
    EXPECT_EQ(screens[1], screens[0]);
    // The drawing is there: the rectangle at level 1 (the first colour cell), in front
    // of it the ellipse, made at level 3 and recoloured to -2 (colour 14).
    const int w = 640;
    EXPECT_EQ(screens[0][static_cast<std::size_t>(150 * w + 250)], 1);
    EXPECT_EQ(screens[0][static_cast<std::size_t>(350 * w + 450)], 14);
    EXPECT_EQ(screens[0][static_cast<std::size_t>(280 * w + 380)], 14);
}

}  // namespace
