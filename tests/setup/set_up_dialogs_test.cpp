// The set-up dialogs as the drawing editor and the PCX menu call them, on their own
// copies: results, the reported rectangle, the screen kept under the window, the refusal
// without memory; and the program options' mode switch, done only when something changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/config.h"
#include "core/program.h"
#include "core/program_file.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "setup/config_file.h"
#include "setup/set_up.h"
#include "tests/setup/set_up_support.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/messages.h"

namespace {

using namespace set_up_test;

const Screen vga{640, 480, 16};

class SetUpDialogs : public Toolkit {
protected:
    void* filler = nullptr;

    void SetUp() override {
        boot({.mode = 5});
        setConfigDefaults(config);
        settings::mutable_for_tests().snapshots_dir = dir.path();
        ASSERT_EQ(readHelpTable(), 1);
    }
    void TearDown() override {
        heap::free(filler);
        Toolkit::TearDown();
    }
    // Leaves only about `left` bytes free above the heap's top.
    void fill_memory(uint32_t left) {
        const uint32_t free_bytes = heap::free_above_top();
        if (free_bytes > left + 16) filler = heap::alloc(free_bytes - left - 16);
    }
    void free_memory() {
        heap::free(filler);
        filler = nullptr;
    }
    static void paint(int colour) { fill_rect(0, 0, screen_width(), screen_height(), colour, colour, 0); }
    // Pixels of another colour than `colour`.
    static int pixels_not(int colour) {
        int n = 0;
        for (int y = 0; y < screen_height(); ++y)
            for (int x = 0; x < screen_width(); ++x) n += vga::get_pixel(x, y) != colour;
        return n;
    }
    PngImage snap(const std::string& name) const {
        std::optional<PngImage> image = read_png(dir.file(name));
        EXPECT_TRUE(image.has_value()) << name;
        return image.value_or(PngImage{});
    }
};

struct Rectangle {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

void expect_window_rect(const Rectangle& r, const Rect& w, const char* what) {
    EXPECT_EQ(r.x1, w.x) << what;
    EXPECT_EQ(r.y1, w.y) << what;
    EXPECT_EQ(r.x2, w.x + w.w) << what;
    EXPECT_EQ(r.y2, w.y + w.h) << what;
}

TEST_F(SetUpDialogs, OutputOptionsChangeTheCallersCopiesOnlyOnOkay) {
    const Placed p = place(output_window(), vga);
    struct Values {
        uint16_t format, toPrinter, scaleToFit;
    };
    struct Case {
        const char* what;
        std::string script;
        Values before, after;
    };
    const Case cases[] = {
        {"okay", "key Down\n" + p.click("Send output to disk file") + p.click("Scale to fit on page") + "key Enter\n",
         {4, 1, 0}, {5, 0, 1}},
        {"cancel", "key Down x3\n" + p.click("Send output to disk file") + p.click("Scale to fit on page") + "key Esc\n",
         {4, 1, 0}, {4, 1, 0}},
        {"cancel after message 26", "key Home\nkey Down\nkey Enter\nkey Enter\nkey Esc\n", {4, 1, 0}, {4, 1, 0}},
        {"double click on a format",
         p.click("Scale to fit on page") + "key Up\nkey Up\n" + "dclick " + std::to_string(p["list"].x + 40) + " " +
             std::to_string(p["list"].y + vga.listRow() * 8 + 6) + "\n",
         {4, 1, 0}, {8, 1, 1}},
        {"disk file kept", "key Enter\n", {24, 0, 1}, {24, 0, 1}},
        {"printer chosen", p.click("Send output to printer") + "key Enter\n", {21, 0, 1}, {21, 1, 1}},
    };
    for (const Case& c : cases) {
        paint(5);
        Values v = c.before;
        Rectangle r;
        int saved = -1;
        script(c.script);
        const uint32_t free_before = heap::free_above_top();
        outputOptions(&r.x1, &r.y1, &r.x2, &r.y2, &saved, 0, v.format, v.toPrinter, v.scaleToFit);
        EXPECT_EQ(heap::free_above_top(), free_before) << c.what;
        EXPECT_EQ(v.format, c.after.format) << c.what;
        EXPECT_EQ(v.toPrinter, c.after.toPrinter) << c.what;
        EXPECT_EQ(v.scaleToFit, c.after.scaleToFit) << c.what;
        EXPECT_EQ(saved, 1) << c.what;
        expect_window_rect(r, p.window, c.what);
        EXPECT_EQ(pixels_not(5), 0) << c.what << ": the screen under the window is put back";
    }
}

TEST_F(SetUpDialogs, Message26LeavesTheWindowAsItWas) {
    // With and without memory to keep the screen under the message box: after it the
    // window looks as before "Okay" was pressed.
    const Placed p = place(output_window(), vga);
    for (const bool memory : {true, false}) {
        const char* what = memory ? "box saved its screen" : "no memory for the box";
        if (!memory) fill_memory(100);
        uint16_t format = 11, toPrinter = 1, scaleToFit = 1;
        script("key Home\nkey Down\nsnap before.png\nkey Enter\nsnap message.png\nkey Enter\nsnap after.png\nkey Esc\n");
        outputOptions(nullptr, nullptr, nullptr, nullptr, nullptr, 0, format, toPrinter, scaleToFit);
        free_memory();
        const PngImage before = snap("before.png"), message = snap("message.png"), after = snap("after.png");
        EXPECT_TRUE(shows(message, "format can only be  ", p.window)) << what;
        int differ = 0;
        for (int y = p.window.y; y < p.window.y + p.window.h; ++y)
            for (int x = p.window.x; x < p.window.x + p.window.w; ++x) differ += before.at(x, y) != after.at(x, y);
        EXPECT_EQ(differ, 0) << what;
        EXPECT_EQ(format, 11) << what;
    }
}

TEST_F(SetUpDialogs, SavingShowsNotice0AndWritesTheFile) {
    // C: is a folder of the test for the settings file.
    settings::mutable_for_tests().drives[2] = dir.path();
    dos::init(program_file().c_str());
    std::strcpy(programDir, "C:\\");
    // Notice 0 as the toolkit lays it out: its two lines in one column, no buttons.
    const Placed notice = place({{}, {{label("Saving to disk."), label(" One moment...")}}}, vga);
    paint(5);
    config.interocular = 2;
    const uint32_t start = read_ticks();
    EXPECT_EQ(saveAndExit(), 0);
    EXPECT_GE(ticks_since(start), 27u);
    // The closed notice left its place blank, one pixel more to the left and the top.
    int left = screen_width(), top = screen_height(), right = -1, bottom = -1;
    for (int y = 0; y < screen_height(); ++y)
        for (int x = 0; x < screen_width(); ++x)
            if (vga::get_pixel(x, y) != 5) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, notice.window.x - 1);
    EXPECT_EQ(top, notice.window.y - 1);
    EXPECT_EQ(right, notice.window.x + notice.window.w - 1);
    EXPECT_EQ(bottom, notice.window.y + notice.window.h - 1);
    const std::string saved = dir.read("QMX_DEMO.CFG");
    ASSERT_EQ(saved.size(), 90u);
    EXPECT_EQ(static_cast<uint8_t>(saved[at_interocular]), 2);

    // A folder in the way: message 12, and the menu would stay.
    std::filesystem::remove(dir.file("QMX_DEMO.CFG"));
    std::filesystem::create_directory(dir.file("QMX_DEMO.CFG"));
    script("snap failed.png\nkey Enter\n");
    EXPECT_EQ(saveAndExit(), 1);
    EXPECT_TRUE(shows(snap("failed.png"), "save your options  "));
}

TEST_F(SetUpDialogs, OutputOptionsThatMustSaveTheScreenRefuseWithoutMemory) {
    // The message box of message 0 as the toolkit lays it out: four lines, an empty
    // label and "Okay".
    const Placed box = place({{}, {{label(), label("There is not enough  "), label("memory to do this  "), label()},
                                   {label(), push("Okay")}}},
                             vga);
    paint(5);
    fill_memory(2000);
    EXPECT_EQ(colorMapWindowFits(), 0);
    uint16_t format = 4, toPrinter = 1, scaleToFit = 0;
    Rectangle r;
    int saved = -1;
    script("snap refused.png\nkey Enter\n");
    outputOptions(&r.x1, &r.y1, &r.x2, &r.y2, &saved, 1, format, toPrinter, scaleToFit);
    const PngImage refused = snap("refused.png");
    EXPECT_TRUE(shows(refused, "There is not enough  "));
    EXPECT_FALSE(shows(refused, "Output Options"));
    EXPECT_EQ(format, 4);
    EXPECT_EQ(toPrinter, 1);
    EXPECT_EQ(scaleToFit, 0);
    // Nothing could be kept: the caller repaints the box's rectangle.
    EXPECT_EQ(saved, 0);
    expect_window_rect(r, box.window, "message 0");

    free_memory();
    EXPECT_EQ(colorMapWindowFits(), 1);
    script("key Down\nkey Enter\n");
    outputOptions(&r.x1, &r.y1, &r.x2, &r.y2, &saved, 1, format, toPrinter, scaleToFit);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(format, 5);
}

TEST_F(SetUpDialogs, StereogramOptionsTellWhetherTheyWereAccepted) {
    const Placed p = place(stereogram_window(), vga);
    struct Case {
        const char* what;
        std::string script;
        int result;
        uint16_t interocular, monochrome, fusionDots;  // from 0, 0, 1
    };
    const Case cases[] = {
        {"okay", "key Down x2\n" + p.click("Monochrome") + p.click("Show fusion dots") + "key Enter\n", 1, 2, 1, 0},
        {"cancel", "key Down\n" + p.click("Monochrome") + p.click("Show fusion dots") + "key Esc\n", 0, 0, 0, 1},
        {"multicolour again", p.click("Monochrome") + p.click("Multicolor") + "key Enter\n", 1, 0, 0, 1},
        // Starting from distance 3, monochrome and no fusion dots: shown so, kept so.
        {"kept", "key Enter\n", 1, 2, 1, 0},
        {"kept, dots on", p.click("Show fusion dots") + "key Enter\n", 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        paint(3);
        const bool second = std::string(c.what).rfind("kept", 0) == 0;
        uint16_t interocular = second ? 2 : 0, monochrome = second ? 1 : 0, fusionDots = second ? 0 : 1;
        Rectangle r;
        int saved = -1;
        script(c.script);
        EXPECT_EQ(stereogramOptions(&r.x1, &r.y1, &r.x2, &r.y2, &saved, interocular, monochrome, fusionDots), c.result)
            << c.what;
        EXPECT_EQ(interocular, c.interocular) << c.what;
        EXPECT_EQ(monochrome, c.monochrome) << c.what;
        EXPECT_EQ(fusionDots, c.fusionDots) << c.what;
        expect_window_rect(r, p.window, c.what);
        EXPECT_EQ(pixels_not(3), 0) << c.what;
    }
    // Without a saved flag the window's place is left blank for the caller to repaint.
    paint(3);
    uint16_t interocular = 0, monochrome = 0, fusionDots = 1;
    script("key Enter\n");
    EXPECT_EQ(stereogramOptions(nullptr, nullptr, nullptr, nullptr, nullptr, interocular, monochrome, fusionDots), 1);
    EXPECT_EQ(vga::get_pixel(p.window.cx(), p.window.cy()), 0);
    EXPECT_EQ(vga::get_pixel(0, 0), 3);
    // A key typed before the window opened is not taken for an answer to it.
    script("key Enter\n");
    keys({KEY_ESC});
    EXPECT_EQ(stereogramOptions(nullptr, nullptr, nullptr, nullptr, nullptr, interocular, monochrome, fusionDots), 1);
}

TEST_F(SetUpDialogs, TheColourMapDialogWorksOnTheCallersMap) {
    const Placed p = place(colour_map_window(), vga);
    ColorMap start;
    setDefaultColorMap(start, 16);
    start.relative = 1;
    struct Case {
        const char* what;
        std::string script;
        int result;
        int colour, level;  // the one level changed; -1: none
        uint16_t quantumShift, relative;
    };
    // The cursor starts on row 8, colour 0; the row above holds colour 1.
    const Case cases[] = {
        {"okay", "key Up\nkey Right\n" + p.click("4") + p.click("Absolute Levels") + "key Enter\n", 1, 1, 2, 2, 0},
        {"cancel", "key Right\n" + p.click("8") + p.click("Absolute Levels") + "key Esc\n", 0, -1, 0, 0, 1},
        {"cancel after defaults", "key Left\n" + p.click("2") + p.click("Defaults") + "key Esc\n", 0, -1, 0, 0, 1},
        {"left wraps to the top level", "key Left\nkey Enter\n", 1, 0, 15, 0, 1},
        {"sort keeps the levels", "key Down\nkey Left\n" + p.click("Sort") + "key Enter\n", 1, 15, 14, 0, 1},
        {"from quantum 4 back to 1", p.click("4") + p.click("1") + "key Enter\n", 1, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        paint(4);
        ColorMap map = start;
        Rectangle r;
        int saved = -1;
        script(c.script);
        const uint32_t free_before = heap::free_above_top();
        EXPECT_EQ(colorMapDialog(map, &r.x1, &r.y1, &r.x2, &r.y2, &saved), c.result) << c.what;
        EXPECT_EQ(heap::free_above_top(), free_before) << c.what;
        ColorMap expected = start;
        if (c.colour >= 0) expected.level[c.colour] = static_cast<int8_t>(c.level);
        expected.quantumShift = c.quantumShift;
        expected.relative = c.relative;
        uint8_t got[color_map_bytes], want[color_map_bytes];
        writeColorMap(map, got);
        writeColorMap(expected, want);
        EXPECT_EQ(std::memcmp(got, want, color_map_bytes), 0) << c.what;
        expect_window_rect(r, p.window, c.what);
        EXPECT_EQ(saved, 1) << c.what;
        EXPECT_EQ(pixels_not(4), 0) << c.what;
    }
}

TEST_F(SetUpDialogs, TheWindowsOpenWithoutMemoryToKeepTheScreen) {
    // The editor passes a saved flag but does not insist: the windows open all the same.
    fill_memory(100);
    ColorMap map;
    setDefaultColorMap(map, 16);
    int saved = -1;
    script("snap colours.png\nkey Right\nkey Enter\n");
    EXPECT_EQ(colorMapDialog(map, nullptr, nullptr, nullptr, nullptr, &saved), 1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(map.level[0], 1);
    EXPECT_TRUE(shows(snap("colours.png"), "Color Map Options"));

    uint16_t interocular = 1, monochrome = 0, fusionDots = 1;
    saved = -1;
    script("snap distance.png\nkey Down\nkey Enter\n");
    EXPECT_EQ(stereogramOptions(nullptr, nullptr, nullptr, nullptr, &saved, interocular, monochrome, fusionDots), 1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(interocular, 2);
    EXPECT_TRUE(shows(snap("distance.png"), "Tessarix Options"));
}

TEST_F(SetUpDialogs, ProgramOptionsShowTheSwitchesAsSet) {
    // Mouse and sound off: the window shows them off, and "Okay" keeps them so.
    config.useMouse = 0;
    config.sound = 0;
    set_configured_mode();
    paint(6);
    script("key Enter\n");
    EXPECT_EQ(programOptions(), 1);
    EXPECT_EQ(config.useMouse, 0);
    EXPECT_EQ(config.sound, 0);
    EXPECT_EQ(mouse_in_use(), 0);
    EXPECT_EQ(vga::get_pixel(0, 0), 6);  // nothing changed: no mode switch
}

TEST_F(SetUpDialogs, ProgramOptionsSwitchTheModeOnlyWhenSomethingChanged) {
    const Placed p = place(program_window(), vga);
    struct Case {
        const char* what;
        std::string script;
        bool switched;
        int mode;
        uint16_t useMouse, sound;
    };
    const Case cases[] = {
        {"okay, nothing changed", "key Enter\n", false, 5, 1, 1},
        {"sound only", p.click("Enable Sound") + "key Enter\n", false, 5, 1, 0},
        {"the mode in use chosen again", "key Up\nkey Down\nkey Enter\n", false, 5, 1, 1},
        {"cancel", "key Up\n" + p.click("Use Mouse if Present") + p.click("Enable Sound") + "key Esc\n", false, 5, 1, 1},
        {"the mouse turned off", p.click("Use Mouse if Present") + "key Enter\n", true, 5, 0, 1},
        {"another mode", "key Up\nkey Enter\n", true, 4, 1, 1},
    };
    for (const Case& c : cases) {
        boot({.mode = 5});
        setConfigDefaults(config);
        ColorMap map;
        setDefaultColorMap(map, 16);
        map.level[3] = 9;
        config.colorMap = map;
        paint(6);
        const int loads = video_driver_loads();
        script(c.script);
        EXPECT_EQ(programOptions(), 1) << c.what;
        // A switch clears the screen; without one the area beside the window keeps its colour.
        EXPECT_EQ(vga::get_pixel(0, 0) == 0, c.switched) << c.what;
        EXPECT_EQ(current_mode_number(), c.mode) << c.what;
        EXPECT_EQ(config.videoMode, c.mode) << c.what;
        EXPECT_EQ(config.useMouse, c.useMouse) << c.what;
        EXPECT_EQ(config.sound, c.sound) << c.what;
        EXPECT_EQ(mouse_in_use(), c.useMouse) << c.what;
        // Both modes have 16 colours: the map stays, and the driver file is read no more.
        EXPECT_EQ(config.colorMap.level[3], 9) << c.what;
        EXPECT_EQ(video_driver_loads(), loads) << c.what;
    }
}

TEST_F(SetUpDialogs, PrinterOptionsCancelKeepsThePortAndHandshaking) {
    settings::mutable_for_tests().lpt[0] = dir.file("lpt1.out");
    settings::mutable_for_tests().com[1] = dir.file("com2.out");
    const Placed p = place(printer_window(), vga);
    config.port = 0;
    config.handshake = 3;
    script("key Down\n" + p.click("None") + "key Esc\n");
    EXPECT_EQ(printerOptions(), 1);
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.handshake, 3);
    script("key Down\n" + p.click("None") + "key Enter\n");
    EXPECT_EQ(printerOptions(), 1);
    EXPECT_EQ(config.port, 4);  // COM2, the second row
    EXPECT_EQ(config.handshake, 0);
}

TEST_F(SetUpDialogs, AKeyTypedAheadOnTheHelpTextRunsNoRow) {
    // Esc and Enter typed at once: Esc closes help text 3, Enter is dropped before the
    // menu reads its keys. (Taken, it would open Output Options, which the second Esc
    // would close.)
    script("snap menu.png\nkey Esc\nkey Esc\n");
    keys({27, 13});
    EXPECT_EQ(generalSetUp(), 1);
    const PngImage menu = snap("menu.png");
    EXPECT_TRUE(shows(menu, "Save to Disk and Exit"));
    EXPECT_FALSE(shows(menu, "Send output to disk file"));
}

TEST_F(SetUpDialogs, WithoutMemoryForTheCopyTheMenuLeavesWithoutAsking) {
    // Too little memory for the help text and the copy of the settings: the menu still
    // works, changes take effect, and leaving asks nothing (the script would end in the
    // question otherwise).
    fill_memory(40);
    void* probe = heap::alloc(config_bytes);
    ASSERT_EQ(probe, nullptr);
    // Output Options opens all the same: the menu does not ask it to keep the screen.
    script("key Enter\nkey Down\nkey Enter\nkey Enter\nkey Down\nkey Enter\nkey Esc\n");
    EXPECT_EQ(generalSetUp(), 1);
    EXPECT_EQ(config.outputFormat, 12);
    EXPECT_EQ(config.interocular, 2);
}

}  // namespace
