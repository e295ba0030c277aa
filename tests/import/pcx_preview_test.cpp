// What the import hands to the stereogram pass, and the opening pictures it shows from
// the program file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/stereo.h"
#include "import/pcx_import_state.h"
#include "platform/heap/heap.h"
#include "resource_layout.h"
#include "tests/import/pcx_fixture.h"
#include "tests/support/depth_survey.h"
#include "video/video_modes.h"

namespace {

using namespace pcx_test;
using settings::Adapter;

class PcxPreview : public PcxTest {
protected:
    void TearDown() override {
        closePcxFile();
        PcxTest::TearDown();
    }
};

TEST_F(PcxPreview, ThePreviewIsAStereogramOfThePictureInTheModesColours) {
    start(machine(Adapter::vga, 5));
    setDefaultColorMap(config.colorMap, 16);
    config.colorMap.relative = 0;
    const Picture p = levelPicture();
    const std::string name = put("LEVELS.PCX", encode(p));
    photographNext("question.png");
    ASSERT_EQ(load(name), 1);
    const std::vector<uint8_t> picture = screen();
    const uint32_t freeBefore = heap::free_above_top();
    script("snap " + dir.file("preview.png") + "\nkey Enter\n");
    ASSERT_EQ(makeFromPcx(0), 1);
    EXPECT_EQ(heap::free_above_top(), freeBefore);
    // Afterwards the picture is back, in its own colours.
    EXPECT_EQ(screen(), picture);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vga::rgb_of(static_cast<uint8_t>(i)), paletteColour(p.palette, i)) << i;

    const std::optional<PngImage> shot = read_png(dir.file("preview.png"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 640);
    ASSERT_EQ(shot->height, 350);
    const std::vector<int> dots = numbersOf(*shot);
    // Every row is dots, none is left of the picture (which has three colours a row at most).
    for (int y = 0; y < 350; ++y) {
        std::set<int> colours(dots.begin() + y * 640, dots.begin() + (y + 1) * 640);
        EXPECT_GT(colours.size(), 8u) << "row " << y;
    }
    int unknown = 0;
    for (int d : dots) unknown += d < 0;
    EXPECT_EQ(unknown, 0) << "the stereogram is shown in the standard colours";

    const int s = stripWidthFor(640, 1);
    const DepthSurvey r = surveyDepth(dots, 640, 350, s, [&](int i) {
        const int c = picture[static_cast<std::size_t>(i)];
        return c <= 8 ? c : c - 16;  // the default map, absolute
    });
    EXPECT_EQ(r.wrong, 0);
    EXPECT_GT(r.decoded, r.considered * 9 / 10);
    for (int level : {0, 3, -2, 6}) EXPECT_GT(r.decodedAt.count(level) ? r.decodedAt.at(level) : 0, 3000) << level;
}

TEST_F(PcxPreview, AMakeToAFormatWithoutItsDriverLeavesThePicture) {
    start(machine(Adapter::vga, 5));
    Picture p = levelPicture();
    p.version = 3;
    const std::string name = put("MAKE.PCX", encode(p));
    ASSERT_EQ(load(name), 1);
    const std::vector<uint8_t> picture = screen();
    // Whatever the format table holds for it, the picture is there again afterwards (a
    // file selector, when the driver exists, is cancelled).
    for (int format : {0, 21}) {
        script(format == 0 ? "key Enter\n" : "key Esc\nkey Esc\n");
        EXPECT_EQ(makeFromPcx(format), 1) << format;
        EXPECT_EQ(screen(), picture) << format;
    }
}

// One call of the opening box, seen from inside.
struct Seen {
    int calls = 0, withPicture = -1, mode = -1;
    std::vector<uint8_t> screen;
    std::vector<uint32_t> colours;
};
Seen seen;

int recordOpening(int withPicture) {
    ++seen.calls;
    seen.withPicture = withPicture;
    seen.mode = current_mode_number();
    const vga::Geometry& g = vga::geometry();
    seen.screen.assign(vga::pixels(), vga::pixels() + g.width * g.height);
    seen.colours.clear();
    for (uint8_t c : seen.screen) seen.colours.push_back(vga::rgb_of(c));
    return 7;
}

TEST_F(PcxPreview, TheOpeningPictureOfTheProgramFile) {
    struct Case {
        Adapter adapter;
        int mode;         // configured
        int pictureMode;  // while the box is up
        const char* file;
        int width, height;
    };
    const Case cases[] = {
        {Adapter::vga, 5, 4, "opening_ega.pcx", 640, 350},
        {Adapter::ega, 4, 4, "opening_ega.pcx", 640, 350},
        {Adapter::hercules, 6, 6, "opening_herc.pcx", 720, 348},
    };
    for (const Case& c : cases) {
        const std::string what = c.file + std::string(" in mode ") + std::to_string(c.mode);
        start(machine(c.adapter, c.mode));
        std::array<std::array<uint8_t, 3>, 16> dacBefore;
        for (int i = 0; i < 16; ++i) dacBefore[static_cast<std::size_t>(i)] = vga::dac(i);
        const uint32_t freeBefore = heap::free_above_top();
        seen = {};
        // No question is asked: a line that only a wait for the user would carry out.
        script("snap " + dir.file("asked.png") + "\n");
        EXPECT_EQ(showEmbeddedPicture(recordOpening), 7) << what;
        EXPECT_FALSE(photoTaken("asked.png")) << what;
        EXPECT_EQ(seen.calls, 1) << what;
        EXPECT_EQ(seen.withPicture, 1) << what;
        EXPECT_EQ(seen.mode, c.pictureMode) << what;

        const std::string path = std::string(QMX_BINARY_DIR) + "/res/" + c.file;
        const auto judged = decodeWithImageMagick(path, c.width, c.height);
        ASSERT_TRUE(judged) << what;
        ASSERT_EQ(seen.colours.size(), judged->size()) << what;
        int wrong = 0;
        for (std::size_t i = 0; i < judged->size(); ++i) {
            uint32_t expected = (*judged)[i];
            if (c.pictureMode == 6) expected = expected == 0 ? 0xFFFFFF : 0x000000;  // one bit: set bits read black
            wrong += seen.colours[i] != expected;
        }
        EXPECT_EQ(wrong, 0) << what;

        // Afterwards: the configured mode, its colours, a clear screen, all memory back.
        EXPECT_EQ(current_mode_number(), c.mode) << what;
        EXPECT_TRUE(screenIsBlank()) << what;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(vga::dac(i), dacBefore[static_cast<std::size_t>(i)]) << what;
        if (c.mode != 6) {
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(vga::rgb_of(static_cast<uint8_t>(i)), standard_colours[static_cast<std::size_t>(i)]) << what;
        }
        EXPECT_EQ(heap::free_above_top(), freeBefore) << what;
    }
}

}  // namespace
