// The opening screen at start-up: on EGA, VGA and Hercules the opening picture of the
// program file with the short box near its bottom, on CGA and MCGA the whole box alone
// and centred; one key goes on to help text 6 in the configured mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "demo/opening_screen.h"
#include "resource_layout.h"
#include "tests/import/pcx_builder.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_rects.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

namespace fs = std::filesystem;
using window_rects::Layout;
using window_rects::Rect;

// Checks the opening screen mostly from outside: a copy of the program file runs headless under a
// key script, and the snapshots it leaves are compared with positions computed from the layout
// rules and with text expected on the screen. The cases cover the box over a picture, the box
// alone, and a damaged picture that stops the start-up. The last test instead calls
// show_opening_screen in the test process, where the keyboard buffer and the video memory can be
// inspected directly. The copy must be in the folder before a run is started from it.
constexpr int box_chars = 30;  // every line of the box is this long

// Each case works on its own copy, so a test may change bytes in it without touching the built
// program. The path is returned for that purpose.
std::string copyProgram(const TempDir& dir) {
    const std::string path = dir.file("QMX_DEMO.EXE");
    copy_program_to(path);
    return path;
}

// Script and snapshots share the folder of the program copy. Callers use a new folder for each
// run, so a snapshot found there comes from that run.
ProgramRun runFrom(const TempDir& dir, const std::string& adapter, const std::string& script) {
    dir.write("script.txt", script);
    return run_program({dir.file("QMX_DEMO.EXE")},
                       {{"QMX_ADAPTER", adapter}, {"QMX_MOUSE", "none"}, {"QMX_INPUT", dir.file("script.txt")},
                        {"QMX_SNAPSHOTS", dir.path()}},
                       dir.path());
}

// The box of `lines` label lines, as the layout rules place it.
Rect boxRect(const Layout& l, int lines) {
    // The width is 8 * 30 = 240 pixels of text whatever the number of lines; only the height
    // follows `lines`, with one entry of 8 for each.
    return window_rects::centred(l, {{8 * box_chars, window_rects::columnHeight(l, std::vector<int>(static_cast<std::size_t>(lines), 8))}}, 0, 0);
}

// The first snapshot comes before Space, while the box is still waiting. Esc leaves the help text,
// and the remaining keys quit from the main menu so that the run ends with exit code 0.
const std::string throughTheOpening =
    "snap open.png\nkey Space\nsnap help6.png\nkey Esc\nkey End\nkey Enter\nkey 'n'\n";

TEST(OpeningScreen, ThePictureUnderTheBoxOnEgaVgaAndHercules) {
    struct Case {
        const char* adapter;
        const char* picture;
        int W, H;        // of the picture's mode
        int helpW, helpH;  // of the configured mode
    };
    // On VGA the picture has 350 lines but the help text 480, so that case also shows the change
    // of mode after the key. The other two keep their size.
    const Case cases[] = {
        {"vga", "opening_ega.pcx", 640, 350, 640, 480},
        {"ega", "opening_ega.pcx", 640, 350, 640, 350},
        {"hercules", "opening_herc.pcx", 720, 348, 720, 348},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copyProgram(dir);
        const ProgramRun run = runFrom(dir, c.adapter, throughTheOpening);
        ASSERT_EQ(run.exit_code, 0) << c.adapter << run.out << run.err;
        const std::optional<PngImage> open = read_png(dir.file("open.png"));
        ASSERT_TRUE(open) << c.adapter;
        ASSERT_EQ(open->width, c.W) << c.adapter;
        ASSERT_EQ(open->height, c.H) << c.adapter;

        // Four lines from the empty one on, centred across, scale_y(100) above the bottom.
        const Layout l{c.W, c.H};
        // Only the height and the horizontal position are kept from the centred box; the next line
        // replaces y.
        Rect box = boxRect(l, 4);
        box.y = c.H - box.h - l.scaleY(100);
        // The expected pixels come from the picture file in the build folder, decoded by
        // ImageMagick, so the program's own PCX reader is not judged by itself.
        const auto judged = pcx_test::decodeWithImageMagick(std::string(QMX_BINARY_DIR) + "/res/" + c.picture, c.W, c.H);
        ASSERT_TRUE(judged) << c.adapter;
        const bool oneBit = c.W == 720;
        int wrong = 0;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                // The box hides the picture here; its edge, fill and text are checked after the
                // loop.
                if (box.contains(x, y)) continue;
                uint32_t expected = (*judged)[static_cast<std::size_t>(y) * c.W + x];
                if (oneBit) expected = expected == 0 ? 0xFFFFFF : 0x000000;  // ImageMagick reads set bits black
                // Mismatches are counted so that a shifted picture gives one failure with a
                // number, not one for each pixel.
                wrong += open->at(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << c.adapter;
        EXPECT_EQ(open->at(box.x, box.y + box.h / 2), 0x000000u) << c.adapter << ": the box's outline";
        EXPECT_EQ(open->at(box.x + 1, box.y + box.h / 2), 0xFFFFFFu) << c.adapter << ": the box's fill";
        EXPECT_TRUE(screen_text::shows(*open, "  Linux edition, version 1.16 ")) << c.adapter;
        EXPECT_TRUE(screen_text::shows(*open, "  Press any key to begin.     ")) << c.adapter;
        EXPECT_FALSE(screen_text::shows(*open, "Tessarix Workshop")) << c.adapter << ": only the last four lines";

        const std::optional<PngImage> help = read_png(dir.file("help6.png"));
        ASSERT_TRUE(help) << c.adapter;
        EXPECT_EQ(help->width, c.helpW) << c.adapter;
        EXPECT_EQ(help->height, c.helpH) << c.adapter;
        EXPECT_TRUE(screen_text::shows(*help, "How to Use this Demo Program")) << c.adapter;
    }
}

TEST(OpeningScreen, TheWholeBoxAloneAndCentredOnCgaAndMcga) {
    for (const char* adapter : {"cga", "mcga"}) {
        TempDir dir;
        copyProgram(dir);
        const ProgramRun run = runFrom(dir, adapter, throughTheOpening);
        ASSERT_EQ(run.exit_code, 0) << adapter << run.out << run.err;
        const std::optional<PngImage> open = read_png(dir.file("open.png"));
        ASSERT_TRUE(open) << adapter;
        ASSERT_EQ(open->width, 320);
        ASSERT_EQ(open->height, 200);
        // All eight lines this time, at the centred position as it stands.
        const Rect box = boxRect(Layout{320, 200}, 8);
        int outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (!box.contains(x, y)) outside += open->at(x, y) != 0;
        EXPECT_EQ(outside, 0) << adapter << ": nothing but the box";
        EXPECT_EQ(open->at(box.x, box.y + box.h / 2), 0x000000u) << adapter;
        EXPECT_EQ(open->at(box.x + 1, box.y + box.h / 2), 0xFFFFFFu) << adapter;
        // The top and bottom edges pin down the height: a box with another number of lines would
        // have its outline on other rows.
        EXPECT_EQ(open->at(box.x + box.w / 2, box.y), 0x000000u) << adapter;
        EXPECT_EQ(open->at(box.x + box.w / 2, box.y + box.h - 1), 0x000000u) << adapter;
        for (const char* line : {"      Tessarix Workshop       ", "  Linux edition, version 1.16 ", "  Free to use and share.      "})
            EXPECT_TRUE(screen_text::shows(*open, line)) << adapter << ": " << line;
        const std::optional<PngImage> help = read_png(dir.file("help6.png"));
        ASSERT_TRUE(help) << adapter;
        EXPECT_TRUE(screen_text::shows(*help, "How to Use this Demo Program")) << adapter;
    }
}

TEST(OpeningScreen, APictureThatCannotBeShownEndsTheStartUp) {
    struct Case {
        const char* adapter;
        int32_t offset;  // of the picture, from the end of the file
        int at;          // the byte changed
        const char* message;
    };
    // Each case damages a different header byte, so each must lead to its own message: byte 0
    // breaks the signature, byte 65 turns the number of planes into 66.
    const Case cases[] = {
        {"vga", res::ega_picture_offset, 0, "not appear to be a  "},   // the signature
        {"hercules", res::herc_picture_offset, 65, "a resolution of 720x348"},  // the planes
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = copyProgram(dir);
        {
            // Opening for both reading and writing keeps the existing contents; output alone would
            // truncate the program file. The enclosing block closes the stream, so the byte is on
            // disk before the program starts.
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            // The offset counts from the end of the file, so adding `at` moves forward inside the
            // picture.
            f.seekp(c.offset + c.at, std::ios::end);
            f.put(static_cast<char>(0x42));
        }
        // The snapshot has to precede Enter, which closes the message and lets the program end
        // with its error.
        const ProgramRun run = runFrom(dir, c.adapter, "snap message.png\nkey Enter\n");
        EXPECT_EQ(run.exit_code, 1) << c.adapter << run.err;
        EXPECT_EQ(run.out, "Error displaying the opening screen.\n") << c.adapter;
        const std::optional<PngImage> message = read_png(dir.file("message.png"));
        ASSERT_TRUE(message) << c.adapter;
        EXPECT_TRUE(screen_text::shows(*message, c.message)) << c.adapter;
    }
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the fixture needs a name other than
// OpeningScreen.
class OpeningBox : public Toolkit {};

TEST_F(OpeningBox, WaitsForAKeyTypedAfterItOpens) {
    for (int withPicture : {0, 1}) {
        Machine m;
        m.adapter = settings::Adapter::cga;
        m.mode = 0;
        m.mouse = settings::MouseKind::none;
        boot(m);
        // A key typed before the box opens does not close it; the next one does.
        keys({'x'});
        // The snapshot is taken while the box waits, which proves that the earlier x did not close
        // it; Space then does.
        script("snap " + dir.file("box.png") + "\nkey Space\n");
        EXPECT_EQ(show_opening_screen(withPicture), 1);
        const std::optional<PngImage> box = read_png(dir.file("box.png"));
        ASSERT_TRUE(box) << withPicture;
        EXPECT_TRUE(screen_text::shows(*box, "  Free to use and share.      ")) << withPicture;
        // Neither the x nor the Space may be left over for whatever reads keys next.
        EXPECT_FALSE(bios::key_available()) << withPicture;
        // Alone, the box is closed again; over the picture it stays for the picture's owner.
        int lit = 0;
        // Counts the pixels that are not colour 0 over the whole 320 x 200 screen.
        for (int i = 0; i < 320 * 200; ++i) lit += vga::pixels()[i] != 0;
        if (withPicture) {
            EXPECT_GT(lit, 0);
        } else {
            EXPECT_EQ(lit, 0);
        }
        // Otherwise the second round could read the first round's snapshot and pass without taking
        // its own.
        std::filesystem::remove(dir.file("box.png"));
        close_video();
    }
}

}  // namespace
