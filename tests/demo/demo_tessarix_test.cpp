// The drawing demonstrations from start to end in every video mode: the user closes the
// help text, chooses a file format in the output options and holds both Shift keys;
// the demonstration draws, leaves through "Exit - Make Tessarix", and the Tessarix file
// reads back to the levels of the drawing as the editor left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/demo/demo_runs.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_file.h"

namespace {

using namespace demo_runs;

namespace fs = std::filesystem;

class DemoTessarix : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        capture() = Capture{};
    }
    void start(const Mode& m) {
        bootMachine(machineOf(m));
        ASSERT_EQ(readHelpTable(), 1);
        setConfigDefaults(config);
        config.videoMode = static_cast<uint16_t>(m.videoMode);
        setDefaultColorMap(config.colorMap, num_colors());
        ASSERT_EQ(num_colors(), m.colours);
    }

    // Runs `script` under the user's lines; the Tessarix goes to D:\name.ext.
    void runDemo(const Mode& m, const DemoScript& steps, int demo, int format, const std::string& name) {
        start(m);
        // The warning's Enter too: in the test process an unused line does no harm.
        script(userLines(format, "D:\\\\" + name, true));
        runWithCapture(steps, demo);
        ASSERT_FALSE(capture().screen.empty());
    }

    // The levels of the drawing as the pass takes it: what lies outside the drawing
    // area (the boxes and the frame) is black by then.
    std::vector<int> drawnLevels(const Mode& m) {
        setDrawingLayout(m.W, m.H, m.colours);
        const Box& a = drawingArea();
        std::vector<uint8_t> picture = capture().screen;
        for (int y = 0; y < m.H; ++y)
            for (int x = 0; x < m.W; ++x)
                if (x < a.left || x > a.right || y < a.top || y > a.bottom) picture[static_cast<std::size_t>(y * m.W + x)] = 0;
        return levelsOf(picture, m.W, m.H, m.colours, editor.map);
    }
};

// Every run of one level decodes, and to the drawing's level; on two-colour modes the
// test tells the half-tone from its checkerboard a little differently from the pass at
// some of its edges (one run in a thousand may differ).
void expectDrawingRead(const Mode& m, const Reading& r) {
    if (m.colours == 3) {
        EXPECT_LE(r.wrong, r.decoded / 1000);
    } else {
        EXPECT_EQ(r.wrong, 0);
    }
    // The demonstrations' narrow bands of levels leave fewer whole runs than big shapes.
    EXPECT_GT(r.decoded, r.considered * 4 / 5);
}

// Shapes only: the run from the help text to the Tessarix, as every demonstration has it.
const std::vector<DemoStep> shapes = {
    {step_help_or_quit, 1, 7, 0}, {step_output_options, 0, 0, 0}, {step_colour, 0, -1, 0},  {step_tool, 1, 1, 0},
    {step_point, 1, 150, 100},    {step_point, 1, 400, 300},      {step_colour, 0, 2, 0},   {step_tool, 1, 0, 0},
    {step_point, 1, 300, 200},    {step_point, 1, 550, 420},      {step_key, 18, KEY_ESC, 0},
    {step_key, 6, KEY_DOWN, 0},   {step_key, 6, KEY_DOWN, 0},     {step_key, 6, KEY_DOWN, 0}, {step_key, 6, KEY_DOWN, 0},
    {step_key, 6, KEY_DOWN, 0},   {step_key, 6, KEY_DOWN, 0},     {step_key, 6, KEY_DOWN, 0}, {step_key, 6, KEY_ENTER, 0},
    {step_key, 6, KEY_TAB, 0},    {step_key, 6, KEY_ENTER, 0},    {step_end, 0, 0, 0},
};

TEST_F(DemoTessarix, ShapesToAPcxFileInEveryMode) {
    for (const Mode& m : everyMode()) {
        SCOPED_TRACE(m.name);
        const std::string name = std::string("SHAPES") + std::to_string(m.videoMode);
        ASSERT_NO_FATAL_FAILURE(runDemo(m, {shapes.data(), static_cast<int>(shapes.size())}, 1, 18, name));
        const std::vector<int> levels = drawnLevels(m);
        const std::vector<int> dots = dotsOf(dir.file(name + ".PCX"), m.W, m.H);
        ASSERT_FALSE(dots.empty());
        const Reading r = readBack(dots, levels, m.W, m.H, stripWidthFor(m.W, config.interocular), editor.map.quantumShift, m.colours);
        expectDrawingRead(m, r);
    }
}

// ----- the three demonstrations ---------------------------------------------------------

// The levels each demonstration's script draws, by the number of colours, as its steps
// say: all of them for the drawings that stay within the mode's range, else the ones
// every such drawing has (relative levels let a stack climb on past the range).
struct Drawn {
    int demo, colours;
    std::set<int> levels;
    bool exactly;
};
const Drawn drawn[] = {
    // A jagged outline at -1 made a Pyramid of 6 levels into the screen, text at +1.
    {1, 16, {-6, -5, -4, -3, -2, -1, 0, 1}, true},
    {1, 4, {0, 1, 2}, true},  // the outline at 1, the text at 2, no effect
    {1, 3, {-1, 0}, true},    // the outline at -1, the text in the background's level
    // Bands at level 0 made Domes of 5 levels, out of the screen and then into it.
    {2, 16, {-4, -3, -2, -1, 0, 1, 2, 3, 4}, true},
    {2, 4, {-4, -3, -2, -1, 0, 1, 2, 3, 4}, true},
    {2, 3, {-4, -3, -2, -1, 0, 1, 2, 3, 4}, true},
    // An ellipse at -1 (a Dome of 6 levels into the screen with 16 colours) under
    // hexagons at 0 with 6 levels out of it, and the middle one with a Pyramid of as many
    // levels into the screen as the mode has colours (8 with two).
    {3, 16, {-12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}, false},
    {3, 4, {-8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4}, false},
    {3, 3, {-3, -2, -1, 0, 1, 2, 3, 4, 5}, false},
};

struct Case {
    Mode mode;
    int demo;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.mode.name << " demo " << c.demo; }
std::vector<Case> everyDemoInEveryMode() {
    std::vector<Case> cases;
    for (const Mode& m : everyMode())
        for (int demo = 1; demo <= 3; ++demo) cases.push_back({m, demo});
    return cases;
}

// A PCX file for demonstrations 1 and 3, a TIFF (color) for 2.
int formatFor(int demo) { return demo == 2 ? 25 : 18; }
const char* extensionFor(int demo) { return demo == 2 ? ".TIF" : ".PCX"; }

class DrawingDemo : public DemoTessarix, public ::testing::WithParamInterface<Case> {
protected:
    // The program file in a folder of its own (the settings file asks for modes other
    // than the adapter's first), from the main menu's row through the demonstration and
    // back to the main menu; then Quit.
    ProgramRun runProgram(const TempDir& folder, const Mode& m, int demo, bool warned) {
        copy_program_to(folder.file("QMX_DEMO.EXE"));
        if (m.fromSettingsFile) write_settings_file(folder, settings_for_mode(m.videoMode, m.colours));
        folder.write("script.txt", program_script("key Esc\nkey Down x" + std::to_string(4 + demo) + "\nkey Enter\n" +
                                                  userLines(formatFor(demo), "C:\\\\OUT", warned) +
                                                  "snap menu.png\nkey End\nkey Enter\nkey 'n'\n"));
        return run_program({folder.file("QMX_DEMO.EXE")},
                           {{"QMX_ADAPTER", m.adapter}, {"QMX_MOUSE", "none"}, {"QMX_INPUT", folder.file("script.txt")},
                            {"QMX_SNAPSHOTS", folder.path()}},
                           folder.path());
    }
};

TEST_P(DrawingDemo, RunsToItsEndAndItsTessarixHoldsTheDrawing) {
    const Mode& m = GetParam().mode;
    const int demo = GetParam().demo;
    ASSERT_NO_FATAL_FAILURE(runDemo(m, drawingDemoScript(demo), demo, formatFor(demo), "DEMO"));
    EXPECT_EQ(demoMessageCount, 0);  // nothing failed on the way
    const std::vector<int> levels = drawnLevels(m);
    const int stripWidth = stripWidthFor(m.W, config.interocular);
    const ColorMap map = editor.map;
    const std::vector<int> dots = dotsOf(dir.file(std::string("DEMO") + extensionFor(demo)), m.W, m.H);
    ASSERT_FALSE(dots.empty());
    const Reading r = readBack(dots, levels, m.W, m.H, stripWidth, map.quantumShift, m.colours);
    expectDrawingRead(m, r);
    for (const Drawn& d : drawn) {
        if (d.demo != demo || d.colours != m.colours) continue;
        const std::set<int> decoded(r.levels.begin(), r.levels.end());
        if (d.exactly) {
            EXPECT_EQ(decoded, d.levels);
        } else {
            for (int level : d.levels) EXPECT_TRUE(decoded.count(level)) << level;
        }
    }

    // The program file: the same demonstration from the main menu and back to it.
    TempDir folder;
    const ProgramRun run = runProgram(folder, m, demo, driftWarned(levels, m.W, m.H, m.colours, stripWidth, map));
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::optional<PngImage> menu = read_png(folder.file("menu.png"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(screen_text::shows(*menu, "Main Menu"));
    const std::vector<int> programDots = dotsOf(folder.file(std::string("OUT") + extensionFor(demo)), m.W, m.H);
    ASSERT_FALSE(programDots.empty());
    expectDrawingRead(m, readBack(programDots, levels, m.W, m.H, stripWidth, map.quantumShift, m.colours));
}

// The user typing and clicking all along (in the text entry too, which reads keys the
// same way): the same drawing, and its Tessarix reads back to it.
TEST_F(DemoTessarix, WhatTheUserTypesDuringADemonstrationChangesNothing) {
    const Mode& m = everyMode()[4];  // 640 x 480, 16 colours
    std::vector<uint8_t> drawing[2];
    for (int typing = 0; typing < 2; ++typing) {
        capture().typeAlong = typing == 1;
        ASSERT_NO_FATAL_FAILURE(runDemo(m, drawingDemoScript(1), 1, 18, typing ? "TYPED" : "QUIET"));
        capture().typeAlong = false;
        drawing[typing] = capture().screen;
        EXPECT_EQ(demoMessageCount, 0);
    }
    EXPECT_EQ(drawing[1], drawing[0]);
    const std::vector<int> dots = dotsOf(dir.file("TYPED.PCX"), m.W, m.H);
    ASSERT_FALSE(dots.empty());
    expectDrawingRead(m, readBack(dots, drawnLevels(m), m.W, m.H, stripWidthFor(m.W, config.interocular),
                                  editor.map.quantumShift, m.colours));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, DrawingDemo, ::testing::ValuesIn(everyDemoInEveryMode()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.mode.name) + "_Demo" + std::to_string(param.param.demo);
                         });

}  // namespace
