// The program file run headless: "Start a New Drawing" from the main menu, a drawing
// saved and loaded again through the File Menu, and back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Help text 6 closed, row 8 of the main menu.
const std::string startDrawing = "key Esc\nkey Down x8\nkey Enter\n";
const std::string quitProgram = "key End\nkey Enter\nkey 'n'\n";

ProgramRun runIn(const TempDir& dir, const std::string& script) {
    if (!fs::exists(dir.file("QMX_DEMO.EXE"))) {
        copy_program_to(dir.file("QMX_DEMO.EXE"));
    }
    dir.write("script.txt", program_script(script));
    return run_program({dir.file("QMX_DEMO.EXE")}, {{"QMX_INPUT", dir.file("script.txt")}, {"QMX_SNAPSHOTS", dir.path()}},
                       dir.path());
}

TEST(EditorProgram, DrawSaveLeaveAndLoadAgain) {
    TempDir dir;
    // An ellipse in colour 1, saved as C:\PROG.QMX ("Save as.."), then "Exit - No
    // Tessarix" and Quit.
    const ProgramRun first = runIn(dir, startDrawing + "snap open.png\nclick 120 60\nclick 200 120\n" +
                                            "key Esc\nkey Down\nkey Enter\ntype \"PROG\"\nkey Enter\n" +
                                            "key Esc\nkey End\nkey Enter\n" + quitProgram);
    EXPECT_EQ(first.exit_code, 0) << first.err << first.out;
    const std::string saved = dir.read("PROG.QMX");
    ASSERT_EQ(saved.size(), 31u + 196 + 2);
    EXPECT_EQ(saved.substr(0, 28), "Tessarix Workshop drawing rB");
    EXPECT_EQ(saved[31 + 10], 0);  // an ellipse
    EXPECT_EQ(saved[31 + 11], 1);  // in colour 1
    const std::optional<PngImage> open = read_png(dir.file("open.png"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->at(85, 240), 0xFFFFFFu);  // the frame
    EXPECT_EQ(open->at(300, 240), 0x000000u);

    // "Load Drawing" with the name without its extension finds PROG.QMX.
    const ProgramRun second = runIn(dir, startDrawing + "key Esc\nkey Down x3\nkey Enter\ntype \"PROG\"\nkey Enter\n" +
                                             "snap loaded.png\nkey Esc\nkey End\nkey Enter\n" + quitProgram);
    EXPECT_EQ(second.exit_code, 0) << second.err << second.out;
    const std::optional<PngImage> loaded = read_png(dir.file("loaded.png"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->at(160, 90), open->at(20, 7 * 28 + 14));  // colour 1, as in its colour cell
    EXPECT_NE(loaded->at(160, 90), 0x000000u);
}

}  // namespace
