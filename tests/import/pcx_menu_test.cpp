// "Import a PCX File" as a user goes through it in the program: help text 4, the file
// selector, the palette question, the picture under the PCX Menu, a preview, and back
// to the main menu in the configured mode with every byte of memory given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "core/config.h"
#include "engine/stereo.h"
#include "tests/import/pcx_builder.h"
#include "tests/import/pcx_fixture.h"
#include "tests/support/depth_survey.h"
#include "tests/output/ghostscript.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_rects.h"

namespace {

namespace fs = std::filesystem;
using namespace pcx_test;
using window_rects::Layout;
using window_rects::Rect;

// The PCX Menu's place by the layout rules: a list of 7 rows of 20 characters under
// the title, and the buttons "Okay" and "Exit".
Rect pcxMenuRect(const Layout& l) {
    const int list = window_rects::columnHeight(l, {7 * l.rowH()});
    const int buttons = window_rects::columnHeight(l, {16, 16});
    return window_rects::centred(l, {{8 * 22, list}, {Layout::button("Okay"), buttons}}, 1, Layout::label("PCX Menu"));
}

// A program file in a folder of its own (drive C:) with a settings file whose colour
// map is absolute and whose output is the preview.
struct ProgramFolder {
    TempDir dir;
    explicit ProgramFolder(int outputFormat = 0) {
        copy_program_to(dir.file("QMX_DEMO.EXE"));
        Config c = bare_settings();
        setDefaultColorMap(c.colorMap, 16);
        c.colorMap.relative = 0;
        c.useMouse = 0;
        c.videoMode = 5;
        c.outputFormat = static_cast<uint16_t>(outputFormat);
        c.interocular = 1;
        write_settings_file(dir, c);
    }
    ProgramRun run(const std::string& script) const {
        dir.write("script.txt", program_script(script));
        return run_program({dir.file("QMX_DEMO.EXE")},
                           {{"QMX_INPUT", dir.file("script.txt")}, {"QMX_SNAPSHOTS", dir.path()}, {"QMX_MOUSE", "none"}},
                           dir.path());
    }
    PngImage shot(const std::string& name) const {
        std::optional<PngImage> image = read_png(dir.file(name));
        EXPECT_TRUE(image.has_value()) << name;
        return image.value_or(PngImage{});
    }
};

// From help text 6 to the picture: row 9 of the main menu, help text 4 (photographed),
// the name typed without extension, the palette question answered Yes.
const std::string toThePicture =
    "key Esc\nkey Down x9\nkey Enter\nsnap help4.png\nkey Esc\ntype \"levels\"\nkey Enter\n"
    "snap question.png\nkey Enter\n";
// From the main menu: About (the memory check runs before it), then Quit.
const std::string aboutAndQuit = "snap main.png\nkey Home\nkey Enter\nkey Esc\nkey End\nkey Enter\nkey 'n'\n";

// The stereogram on a snapshot carries the levels of the picture (colour c stands for
// c, or c - 16 above 8, moved by `raise`), at the strip width of interocular choice.
void expectStereogramOf(const PngImage& shot, const Picture& p, const std::string& what, int choice = 1,
                        const std::map<int, int>& raise = {}) {
    ASSERT_EQ(shot.width, 640) << what;
    ASSERT_EQ(shot.height, 350) << what;
    const std::vector<int> dots = numbersOf(shot);
    const DepthSurvey r = surveyDepth(dots, 640, 350, stripWidthFor(640, choice), [&](int i) {
        const int c = p.index[static_cast<std::size_t>(i)];
        return (c <= 8 ? c : c - 16) + (raise.count(c) ? raise.at(c) : 0);
    });
    EXPECT_EQ(r.unknown, 0) << what;
    EXPECT_EQ(r.wrong, 0) << what;
    EXPECT_GT(r.decoded, r.considered * 9 / 10) << what;
}

TEST(PcxMenu, FromTheMainMenuToAPreviewAndBack) {
    ProgramFolder folder;
    const Picture p = levelPicture();
    folder.dir.write("LEVELS.PCX", asString(encode(p)));
    const ProgramRun run = folder.run(toThePicture +
                                      "snap menu.png\nkey Down x3\nkey Enter\nsnap preview.png\nkey Space\n"
                                      "snap again.png\nkey Esc\n" + aboutAndQuit);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Internal Error"), std::string::npos) << run.out;

    EXPECT_TRUE(screen_text::shows(folder.shot("help4.png"), "Import a PCX File "));
    EXPECT_TRUE(screen_text::shows(folder.shot("question.png"), "palette?  Doing so may  "));

    // The picture in its own colours around the menu, in the 640 x 350 mode.
    const PngImage menu = folder.shot("menu.png");
    ASSERT_EQ(menu.width, 640);
    ASSERT_EQ(menu.height, 350);
    const Rect r = pcxMenuRect(Layout{640, 350});
    const auto judged = decodeWithImageMagick(folder.dir.file("LEVELS.PCX"), 640, 350);
    ASSERT_TRUE(judged);
    int wrong = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (!r.contains(x, y)) wrong += menu.at(x, y) != (*judged)[static_cast<std::size_t>(y) * 640 + x];
    EXPECT_EQ(wrong, 0);
    // The menu in colours 0 and 15, which the picture's palette has changed.
    EXPECT_EQ(menu.at(r.x, r.y + r.h / 2), paletteColour(p.palette, 0)) << "the menu's outline";
    EXPECT_EQ(menu.at(r.x + 1, r.y + r.h / 2), paletteColour(p.palette, 15)) << "the menu's fill";
    for (const char* row : {"PCX Menu", "Color Map Options", "Output Options", "Tessarix Options", "Preview the Tessarix",
                            "Make the Tessarix", "Exit - Make Tessarix", "Exit - No Tessarix", "Okay", "Exit"})
        EXPECT_TRUE(screen_text::shows(menu, row)) << row;

    expectStereogramOf(folder.shot("preview.png"), p, "preview");
    // After the preview the picture comes back as it was, under the menu again.
    const PngImage again = folder.shot("again.png");
    ASSERT_EQ(again.rgb.size(), menu.rgb.size());
    int changed = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (!r.contains(x, y)) changed += again.at(x, y) != menu.at(x, y);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(screen_text::shows(again, "PCX Menu"));

    // Back in the configured mode.
    const PngImage main = folder.shot("main.png");
    EXPECT_EQ(main.width, 640);
    EXPECT_EQ(main.height, 480);
    EXPECT_TRUE(screen_text::shows(main, "Main Menu"));
}

TEST(PcxMenu, MakeAndExitMakingConvertWithTheImportsFormat) {
    struct Case {
        const char* name;
        std::string keys;      // in the PCX Menu
        std::string thenKeys;  // after the stereogram
    };
    const Case cases[] = {
        {"Make the Tessarix", "key Down x4\nkey Enter\n", "key Space\nkey Esc\n"},
        {"Exit - Make Tessarix", "key Down x5\nkey Enter\n", "key Space\n"},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(0);
        const Picture p = levelPicture();
        folder.dir.write("LEVELS.PCX", asString(encode(p)));
        const ProgramRun run = folder.run(toThePicture + c.keys + "snap made.png\n" + c.thenKeys + aboutAndQuit);
        ASSERT_EQ(run.exit_code, 0) << c.name << run.out << run.err;
        EXPECT_EQ(run.out.find("Internal Error"), std::string::npos) << run.out;
        expectStereogramOf(folder.shot("made.png"), p, c.name);
        EXPECT_TRUE(screen_text::shows(folder.shot("main.png"), "Main Menu")) << c.name;
    }
}

TEST(PcxMenu, TheDialogsChangeTheImportsSettingsOnly) {
    ProgramFolder folder;
    const Picture p = levelPicture();
    folder.dir.write("LEVELS.PCX", asString(encode(p)));
    const std::string settingsBefore = folder.dir.read("QMX_DEMO.CFG");
    const ProgramRun run = folder.run(
        toThePicture +
        // Color Map Options: the colour on the middle row (colour 0, level 0) one level up.
        "key Enter\nsnap colours.png\nkey Right\nkey Enter\n"
        // Tessarix Options: the third interocular distance.
        "key Down x2\nkey Enter\nsnap options.png\nkey Down\nkey Enter\n"
        // Output Options: TIFF (color) to a disk file; then Make.
        "key Up\nkey Enter\nkey Down x25\nkey Enter\nkey Down x3\nkey Enter\ntype \"out\"\nkey Enter\n"
        "snap made.png\nkey Space\nkey Esc\n"
        // A second import has the settings of the file again: Make previews.
        "key Enter\nkey Esc\ntype \"levels\"\nkey Enter\nkey Enter\nkey Down x4\nkey Enter\nsnap second.png\n"
        "key Space\nkey Esc\n" +
        aboutAndQuit);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Internal Error"), std::string::npos) << run.out;
    EXPECT_TRUE(screen_text::shows(folder.shot("colours.png"), "Color Map Options"));
    EXPECT_TRUE(screen_text::shows(folder.shot("options.png"), "Tessarix Options"));

    // The Make: interocular 3 (80-pixel strips), colour 0 raised one level, in a TIFF
    // file that shows what the screen showed.
    const PngImage made = folder.shot("made.png");
    expectStereogramOf(made, p, "with the dialogs' settings", 2, {{0, 1}});
    ASSERT_TRUE(fs::exists(folder.dir.file("OUT.TIF")));
    const std::string tool = imageMagick();
    ASSERT_FALSE(tool.empty());
    FILE* pipe = popen((tool + " 'tiff:" + folder.dir.file("OUT.TIF") + "' -depth 8 rgb:-").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> rgb(640 * 350 * 3);
    const std::size_t n = std::fread(rgb.data(), 1, rgb.size(), pipe);
    pclose(pipe);
    ASSERT_EQ(n, rgb.size());
    int differ = 0;
    for (std::size_t i = 0; i < 640 * 350; ++i)
        differ += made.rgb[i] != static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    EXPECT_EQ(differ, 0);

    // The second import: the settings file's map, interocular and format.
    expectStereogramOf(folder.shot("second.png"), p, "the file's settings again");
    EXPECT_EQ(folder.dir.read("QMX_DEMO.CFG"), settingsBefore);
}

// A Make to a "PostScript (color)" file from the import: Ghostscript draws the page in
// RGB, and every sample carries the colour number the screen showed (each line of the
// image a picture column, bottom up): one colour a number, black as black, white as
// paper, the page nearer the screen's colours than its negative.
TEST(PcxMenu, AMakeToPostScriptPrintsWhatTheScreenShowed) {
    ProgramFolder folder;
    const Picture p = levelPicture();
    folder.dir.write("LEVELS.PCX", asString(encode(p)));
    const ProgramRun run = folder.run(toThePicture +
                                      "key Down\nkey Enter\nkey Down x22\nkey Enter\nkey Down x3\nkey Enter\n"
                                      "type \"out\"\nkey Enter\nsnap made.png\nkey Space\nkey Esc\n" +
                                      aboutAndQuit);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const PngImage made = folder.shot("made.png");
    expectStereogramOf(made, p, "the PostScript Make");
    ASSERT_TRUE(fs::exists(folder.dir.file("OUT.CPS")));
    ImagePlacement at;
    at.samples = 350;  // 175 bytes of two samples for each picture column
    at.rows = 640;
    const std::optional<Rendered> page =
        render_with_ghostscript(folder.dir.file("OUT.CPS"), "ppmraw", at, folder.dir.file("page.ppm"));
    ASSERT_TRUE(page.has_value());
    const std::vector<int> shown = numbersOf(made);
    EXPECT_COLOURS_AS_SHOWN(
        judge_colour_page(*page, at, [&](int x, int s) { return shown[static_cast<std::size_t>((349 - s) * 640 + x)]; },
                          [](int v) { return standard_colours[static_cast<std::size_t>(v)]; }),
        "the Make");
}

TEST(PcxMenu, ExitWithoutATessarixAndTheExitButton) {
    for (const std::string keys : {"key End\nkey Enter\n", "key Esc\n", "key Tab\nkey Enter\n"}) {
        ProgramFolder folder;
        folder.dir.write("LEVELS.PCX", asString(encode(levelPicture())));
        const ProgramRun run = folder.run(toThePicture + keys + aboutAndQuit);
        ASSERT_EQ(run.exit_code, 0) << keys << run.out << run.err;
        const PngImage main = folder.shot("main.png");
        EXPECT_EQ(main.height, 480) << keys;
        EXPECT_TRUE(screen_text::shows(main, "Main Menu")) << keys;
    }
}

TEST(PcxMenu, ADamagedFileReturnsToTheMainMenuInItsMode) {
    ProgramFolder folder;
    Picture p = levelPicture();
    p.version = 3;
    const Bytes whole = encode(p);
    folder.dir.write("LEVELS.PCX", asString(Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))));
    const ProgramRun run = folder.run(
        "key Esc\nkey Down x9\nkey Enter\nkey Esc\ntype \"levels.pcx\"\nkey Enter\nsnap message.png\nkey Enter\n" +
        aboutAndQuit);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const PngImage message = folder.shot("message.png");
    EXPECT_EQ(message.height, 350);
    EXPECT_TRUE(screen_text::shows(message, "incomplete or has  "));
    const PngImage main = folder.shot("main.png");
    EXPECT_EQ(main.height, 480);
    EXPECT_TRUE(screen_text::shows(main, "Main Menu"));
}

TEST(PcxMenu, CancellingTheFileSelectorReturnsToTheMainMenu) {
    ProgramFolder folder;
    const ProgramRun run = folder.run("key Esc\nkey Down x9\nkey Enter\nkey Esc\nkey Esc\n" + aboutAndQuit);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(screen_text::shows(folder.shot("main.png"), "Main Menu"));
}

}  // namespace
