// The drawing demonstrations run from the main menu of the program file, headless, in
// every video mode that some adapter offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/config.h"
#include "setup/config_file.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Mode {
    const char* adapter;
    int videoMode;  // -1: the adapter's default mode
    int W, H, colours;
};
const Mode modes[] = {
    {"cga", -1, 320, 200, 4},  {"cga", 1, 640, 200, 3},   {"ega64", -1, 640, 350, 4},
    {"ega", -1, 640, 350, 16}, {"vga", -1, 640, 480, 16}, {"hercules", -1, 720, 348, 3},
};

std::string nameOf(const Mode& m) { return std::string(m.adapter) + " " + std::to_string(m.W) + "x" + std::to_string(m.H); }

// The program file in a folder of its own, with a settings file for a mode other than
// the adapter's first.
void prepare(const TempDir& dir, const Mode& m) {
    copy_program_to(dir.file("QMX_DEMO.EXE"));
    if (m.videoMode < 0) return;
    write_settings_file(dir, settings_for_mode(m.videoMode, m.colours));
}

// Help text 6 closed, the main menu's "Drawing Demo #demo" chosen, then `inDemo`; then
// Quit, Yes and no order form.
ProgramRun runDemo(const TempDir& dir, const Mode& m, int demo, const std::string& inDemo) {
    dir.write("script.txt", program_script("key Esc\nkey Down x" + std::to_string(4 + demo) + "\nkey Enter\n" + inDemo +
                                           "key End\nkey Enter\nkey 'n'\n"));
    return run_program({dir.file("QMX_DEMO.EXE")},
                       {{"QMX_ADAPTER", m.adapter}, {"QMX_MOUSE", "none"}, {"QMX_INPUT", dir.file("script.txt")},
                        {"QMX_SNAPSHOTS", dir.path()}},
                       dir.path());
}

// Both Shift keys held from the help text on: the help still waits for the user, and Esc
// in it goes back to the main menu through the editor's File Menu.
TEST(DrawingDemoProgram, EscInTheFirstHelpTextReturnsToTheMainMenu) {
    for (const Mode& m : modes)
        for (int demo = 1; demo <= 3; ++demo) {
            SCOPED_TRACE(nameOf(m) + " demo " + std::to_string(demo));
            TempDir dir;
            prepare(dir, m);
            const ProgramRun run = runDemo(dir, m, demo, "shift down\nsnap help.png\nkey Esc\nsnap menu.png\nshift up\n");
            ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
            const std::optional<PngImage> help = read_png(dir.file("help.png"));
            const std::optional<PngImage> menu = read_png(dir.file("menu.png"));
            ASSERT_TRUE(help && menu);
            EXPECT_TRUE(screen_text::shows(*help, "Drawing Demo "));
            EXPECT_TRUE(screen_text::shows(*menu, "Main Menu"));
            const std::string row = "Drawing Demo #" + std::to_string(demo);
            EXPECT_TRUE(screen_text::row_selected(*menu, row, "Start a New Drawing"));
        }
}

}  // namespace
