// The program file run headless: "Start a New Drawing" from the main menu, a drawing
// saved and loaded again through the File Menu, and back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/caught_file.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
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

// An ellipse in colour 1, saved as C:\PROG.QMX ("Save as.."), then "Exit - No Tessarix".
const std::string ellipseSavedAsProg = "click 120 60\nclick 200 120\nkey Esc\nkey Down\nkey Enter\ntype \"PROG\"\n"
                                       "key Enter\nkey Esc\nkey End\nkey Enter\n";

TEST(EditorProgram, DrawSaveLeaveAndLoadAgain) {
    TempDir dir;
    // The ellipse saved, then Quit.
    const ProgramRun first = runIn(dir, startDrawing + "snap open.png\n" + ellipseSavedAsProg + quitProgram);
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

// Saving over PROG.QMX under "ulimit -f 0": a full disk, message 2; PROG.QMX stays as
// it was, the drawing stays on the screen and unsaved (leaving asks to save it).
TEST(EditorProgram, ASaveUnderAFileSizeLimitKeepsTheOlderFileAndTheDrawing) {
    TempDir dir;
    const ProgramRun first = runIn(dir, startDrawing + ellipseSavedAsProg + quitProgram);
    ASSERT_EQ(first.exit_code, 0) << first.err << first.out;
    const std::string older = dir.read("PROG.QMX");
    ASSERT_EQ(older.size(), 31u + 196 + 2);

    // Load it, add an ellipse, "Save Drawing" (the File Menu opens on the item chosen
    // last).
    CaughtFile failed(dir.file("failed.png")), after(dir.file("after.png")), asked(dir.file("asked.png"));
    dir.write("script.txt", program_script(startDrawing + "key Esc\nkey Down x3\nkey Enter\ntype \"PROG\"\nkey Enter\n" +
                                           "click 300 300\nclick 400 380\nkey Esc\nkey Home\nkey Enter\nsnap failed.png\n" +
                                           "key Enter\nsnap after.png\nkey Esc\nkey End\nkey Enter\nsnap asked.png\n" +
                                           "key Tab\nkey Enter\n" + quitProgram));
    const ProgramRun limited =
        run_program(under_file_size_limit(0, {dir.file("QMX_DEMO.EXE")}),
                    {{"QMX_INPUT", dir.file("script.txt")}, {"QMX_SNAPSHOTS", dir.path()}}, dir.path());
    EXPECT_EQ(limited.exit_code, 0) << limited.err << limited.out;
    for (CaughtFile* c : {&failed, &after, &asked}) c->keep();
    EXPECT_EQ(dir.read("PROG.QMX"), older);
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();

    const std::optional<PngImage> message = read_png(dir.file("failed.png"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(screen_text::shows(*message, "write the file.  "));
    const std::optional<PngImage> drawing = read_png(dir.file("after.png"));
    ASSERT_TRUE(drawing);
    const uint32_t colour1 = drawing->at(20, 7 * 28 + 14);  // its colour cell
    EXPECT_NE(colour1, 0x000000u);
    EXPECT_EQ(drawing->at(160, 90), colour1);   // the loaded ellipse
    EXPECT_EQ(drawing->at(350, 340), colour1);  // and the one added
    const std::optional<PngImage> question = read_png(dir.file("asked.png"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(screen_text::shows(*question, "Save Current Drawing?  "));
}

// A drawing that cannot be written leaves no file under a new name.
TEST(EditorProgram, AFailedSaveLeavesNoEmptyDrawingFile) {
    TempDir dir;
    copy_program_to(dir.file("QMX_DEMO.EXE"));
    dir.write("script.txt", program_script(startDrawing + "click 120 60\nclick 200 120\n" +
                                           "key Esc\nkey Down\nkey Enter\ntype \"NEW\"\nkey Enter\nkey Enter\n" +
                                           "key Esc\nkey End\nkey Enter\nkey Tab\nkey Enter\n" + quitProgram));
    const ProgramRun run = run_program(under_file_size_limit(0, {dir.file("QMX_DEMO.EXE")}),
                                       {{"QMX_INPUT", dir.file("script.txt")}}, dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err << run.out;
    EXPECT_FALSE(fs::exists(dir.file("NEW.QMX")));
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

}  // namespace
