// The drawing demonstrations from start to end in every video mode: the user closes the
// help text, chooses a file format in the output options and holds both Shift keys;
// the demonstration draws, leaves through "Exit - Make Tessarix", and the Tessarix file
// reads back to the levels of the drawing as the editor left it.
#include <gtest/gtest.h>

#include "tests/demo/demo_runs.h"

namespace {

using namespace demo_runs;

class DemoTessarix : public EditorTest {
protected:
    void start(const Mode& m) {
        close_video();
        Machine machine = machineOf(m);
        boot(machine);
        settings::mutable_for_tests().drives[3] = dir.path();
        dos::init(program_file().c_str());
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
    EXPECT_GT(r.decoded, r.considered * 9 / 10);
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
        runDemo(m, {shapes.data(), static_cast<int>(shapes.size())}, 1, 18, name);
        const std::vector<int> levels = drawnLevels(m);
        const std::vector<int> dots = dotsOf(dir.file(name + ".PCX"), m.W, m.H);
        ASSERT_FALSE(dots.empty());
        const Reading r = readBack(dots, levels, m.W, m.H, stripWidthFor(m.W, config.interocular), editor.map.quantumShift);
        expectDrawingRead(m, r);
    }
}

}  // namespace
