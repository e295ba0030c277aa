// Whole conversions on the in-process virtual PC: a picture drawn with the graphics
// library in level colours is turned into a stereogram and checked by decoding it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/demo_state.h"
#include "engine/depth_reading.h"
#include "engine/generator.h"
#include "engine/stereo.h"
#include "output/channel.h"
#include "tests/support/depth_survey.h"
#include "tests/support/level_picture.h"
#include "tests/support/pass_memory.h"
#include "tests/support/png_image.h"
#include "tests/ui/message_fixture.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 640 x 480, 16 colours, with a heap of heapKb; no mouse, so that no pointer lies
// over the message boxes on the snapshots.
Machine vgaMachine(uint32_t heapKb = 640) {
    Machine m;
    m.mode = 5;
    m.heapKb = heapKb;
    m.mouse = settings::MouseKind::none;
    return m;
}

ColorMap absoluteMap(uint16_t q = 0) {
    ColorMap m;
    setDefaultColorMap(m, 16);
    m.relative = 0;
    m.quantumShift = q;
    return m;
}

// Rows of colours given by row number, across the whole screen.
template <typename ColourOfRow>
void drawRows(ColourOfRow colourOf) {
    const vga::Geometry& g = vga::geometry();
    for (int y = 0; y < g.height; ++y)
        std::memset(vga::pixels() + y * g.width, colourOf(y), static_cast<std::size_t>(g.width));
}

class StereoPassTest : public MessageBoxTest {
protected:
    // A preview of the whole screen with interocular choice `choice`.
    static void preview(const ColorMap& map, int choice, int monochrome = 0, int fusionDots = 0) {
        makeStereogram(0, 0, screen_width(), screen_height(), 0, map, 0, monochrome, fusionDots, 0, 0, choice);
    }
};

// What every strip handed to the driver slot looked like, and the ring around it.
struct StripLog {
    std::vector<Bytes> strips;  // low four bits of each strip, in order
    std::vector<int> ringSizes;
    int ringFaults = 0;
    int patternFaults = 0;  // the fusion-dot pattern, checked with every strip
    int finishes = 0;
    int hideCountAtFinish = -1;  // the pointer's hide count when finish ran
};
StripLog stripLog;

Bytes lowNibbles(const uint8_t* strip) {
    const std::size_t n = std::size_t{stereoPass.stripWidth} * stereoPass.regionHeight;
    Bytes out(strip, strip + n);
    for (uint8_t& b : out) b &= 0x0F;
    return out;
}

void loggingSlot(uint8_t* strip) {
    StripLog& log = stripLog;
    const int k = stereoPass.stripIndex, count = stereoPass.stripBufferCount;
    log.strips.push_back(lowNibbles(strip));
    log.ringSizes.push_back(count);
    if (strip != stereoPass.stripBuffers[count - 1]) ++log.ringFaults;
    for (int j = 0; j <= std::min(k, count - 1); ++j)
        if (lowNibbles(stereoPass.stripBuffers[count - 1 - j]) != log.strips[static_cast<std::size_t>(k - j)])
            ++log.ringFaults;
    if (k == 0 && lowNibbles(stereoPass.stripBuffers[count - 2]) != log.strips[0]) ++log.ringFaults;
    for (int c = 0; c < stereoPass.fusionWidth; ++c)
        for (int i = 0; i < stereoPass.fusionLength; ++i)
            log.patternFaults += stereoPass.fusionPattern[c][i] != (i < stereoPass.fusionLength / 2 ? 0 : 255);
}

void loggingFinish() {
    ++stripLog.finishes;
    stripLog.hideCountAtFinish = mouse_hide_count();
}

// Runs the conversion with the logging slots; gives back the finished capture buffer.
Bytes logConversion(const ColorMap& map, int choice, unsigned seed, uint16_t freshStart = 0) {
    stripLog = {};
    preparePass(choice);
    stereoPass.writeStrip = loggingSlot;
    stereoPass.finish = loggingFinish;
    std::srand(seed);
    freshDotIndex = freshStart;
    mouse_hide();  // as makeStereogram does around the conversion
    uint8_t* buffer = runConversion(0, 0, screen_width(), screen_height(), map);
    mouse_show();
    if (!buffer) return {};
    Bytes result(buffer, buffer + screen_width() * screen_height() / 2);
    heap::free(buffer);
    return result;
}

TEST_F(StereoPassTest, TheDepthOfTheStereogramIsThePicture) {
    boot(vgaMachine());
    draw_level_picture();
    const Bytes picture = screen();
    const ColorMap map = absoluteMap();
    script("key Enter\n");
    const uint32_t freeBefore = heap::free_above_top();
    preview(map, 1);
    EXPECT_EQ(heap::free_above_top(), freeBefore);  // every buffer was given back
    const Bytes dots = screen();
    const int w = 640, h = 480, s = 64;

    // Decode each run of eight pixels of one level on its own: the one repeat distance
    // s - L (L = -8 .. 8) at which all eight dots match the dots that far to the left
    // (readLevel, which the command-line reveal view uses too). With the default map
    // colour c stands for c, or for c - 16 above 8.
    auto levelAt = [&](int i) {
        const int c = picture[static_cast<std::size_t>(i)];
        return c <= 8 ? c : c - 16;
    };
    DepthSurvey r = surveyDepth(dots, w, h, s, levelAt);
    EXPECT_EQ(r.unknown, 0);
    EXPECT_EQ(r.wrong, 0);
    EXPECT_GT(r.decoded, r.considered * 9 / 10);
    for (int level : {0, 3, -3, 6}) EXPECT_GT(r.decodedAt[level], 5000) << level;
}

TEST_F(StereoPassTest, ABlankPictureRepeatsEveryStrip) {
    // 80-pixel strips on 640 x 480: every strip buffer holds 38400 bytes.
    boot(vgaMachine());
    script("key Enter\n");
    preview(absoluteMap(), 2, 1);
    const Bytes dots = screen();
    int wrong = 0, notMono = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t v = dots[y * 640 + x];
            notMono += v != 0 && v != 15;
            if (x >= 80) wrong += v != dots[y * 640 + x - 80];
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(notMono, 0);
}

TEST_F(StereoPassTest, FusionDotsAreDrawnAboveTheMiddle) {
    boot(vgaMachine());
    script("key Enter\n");
    preview(absoluteMap(), 1, 0, 1);
    // Centres (640 -+ 64) / 2 at y = 2 ry, radii rx = (640 * 14 + 640) div 1280 = 7 and
    // ry = (480 * 14 + 480) div 960 = 7.
    const int y = 14, r = 7;
    for (int cx : {288, 352}) {
        EXPECT_EQ(vga::get_pixel(cx, y), ui_black()) << cx;
        EXPECT_EQ(vga::get_pixel(cx, y - r), ui_white()) << cx;
        EXPECT_EQ(vga::get_pixel(cx, y + r), ui_white()) << cx;
        EXPECT_EQ(vga::get_pixel(cx - r, y), ui_white()) << cx;
        EXPECT_EQ(vga::get_pixel(cx + r, y), ui_white()) << cx;
    }
}

TEST_F(StereoPassTest, ThreeStripBuffersGiveTheSameStereogramAsAFullRing) {
    boot(vgaMachine());
    const uint32_t tight = heapKbFor(3.3);
    draw_level_picture();
    const Bytes full = logConversion(absoluteMap(), 1, 1234);
    EXPECT_EQ(stripLog.ringSizes, std::vector<int>(10, 10));
    EXPECT_EQ(stripLog.ringFaults, 0);
    EXPECT_EQ(stripLog.patternFaults, 0);
    EXPECT_EQ(stripLog.finishes, 1);

    boot(vgaMachine(tight));
    draw_level_picture();
    const Bytes three = logConversion(absoluteMap(), 1, 1234);
    EXPECT_EQ(stripLog.ringSizes, std::vector<int>(10, 3));
    EXPECT_EQ(stripLog.ringFaults, 0);
    ASSERT_FALSE(full.empty());
    EXPECT_TRUE(three == full);
}

// The heap gives back blocks as earlier work left them: the fusion-dot pattern is
// cleared before its dots are set, wherever it lands.
TEST_F(StereoPassTest, TheFusionPatternIsClearedOnMemoryLeftDirty) {
    boot(vgaMachine());
    const std::size_t dirty = heap::free_above_top() - heap::header_bytes;
    void* block = heap::alloc(static_cast<uint32_t>(dirty));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xA5, dirty);
    heap::free(block);
    draw_level_picture();
    EXPECT_FALSE(logConversion(absoluteMap(), 1, 77).empty());
    EXPECT_EQ(stripLog.patternFaults, 0);
    EXPECT_EQ(stripLog.ringFaults, 0);
}

TEST_F(StereoPassTest, TooLittleMemoryGivesMessage0AndShowsNothing) {
    struct Case { const char* what; double stripBuffers; };
    const Case cases[] = {
        {"two and a half strip buffers", 2.5},
        {"no room for the capture", -3},  // 90 KB short of the capture buffer
    };
    for (const Case& c : cases) {
        boot(vgaMachine());
        const uint32_t tight = heapKbFor(c.stripBuffers);
        boot(vgaMachine(tight));
        draw_level_picture();
        const Bytes picture = screen();
        const uint32_t freeBefore = heap::free_above_top();
        photographMessages(1);  // and then no key: nothing is shown, so none is waited for
        preview(absoluteMap(), 1);
        EXPECT_TRUE(photographWas(0, 0)) << c.what;
        EXPECT_TRUE(screen() == picture) << c.what;
        EXPECT_EQ(heap::free_above_top(), freeBefore) << c.what;

        countMessages();
        EXPECT_TRUE(logConversion(absoluteMap(), 1, 1).empty()) << c.what;
        EXPECT_EQ(demoMessageCount, 1) << c.what;
        EXPECT_EQ(stripLog.strips.size(), 0u) << c.what;
        EXPECT_EQ(stripLog.finishes, 1) << c.what;
    }
}

TEST_F(StereoPassTest, LevelsBeyondTheBoundRejectTheResultAfterAllStrips) {
    // Relative levels climbing one a row up to 100: far beyond 64-pixel strips.
    boot(vgaMachine());
    drawRows([](int y) { return std::min(y, 100) % 16; });
    const Bytes picture = screen();
    ColorMap map = absoluteMap();
    map.relative = 1;
    countMessages();
    EXPECT_TRUE(logConversion(map, 1, 5).empty());
    EXPECT_EQ(stripLog.strips.size(), 10u);
    EXPECT_EQ(stripLog.finishes, 1);
    EXPECT_EQ(demoMessageCount, 2);
    demoRunning = 0;

    photographMessages(2);  // nothing is shown, so no key is waited for
    const uint32_t freeBefore = heap::free_above_top();
    preview(map, 1);
    EXPECT_EQ(heap::free_above_top(), freeBefore);  // the capture buffer too
    // The picture stays, with the progress marks at the top and bottom of every strip.
    const Bytes after = screen();
    EXPECT_TRUE(photographWas(0, 29));  // the drift, after the strips
    EXPECT_TRUE(photographWas(1, 20));  // then the rejection
    const std::size_t marks = 20 * 640;
    EXPECT_TRUE(std::equal(after.begin() + marks, after.end() - marks, picture.begin() + marks));
    // Each strip's marks at 100 %: 16 rows white, 3 black at the top, the same mirrored
    // at the bottom (32 and 6 rows of the 960-row reference).
    int wrongMarks = 0;
    for (int x = 0; x < 640; ++x) {
        for (int y = 0; y < 16; ++y) wrongMarks += (after[y * 640 + x] != 15) + (after[(479 - y) * 640 + x] != 15);
        for (int y = 16; y < 19; ++y) wrongMarks += (after[y * 640 + x] != 0) + (after[(479 - y) * 640 + x] != 0);
    }
    EXPECT_EQ(wrongMarks, 0);
}

TEST_F(StereoPassTest, DriftingRelativeLevelsWarnButTheResultIsShown) {
    // The climb ends at level 20 in the last row: inside the generator's bound, outside
    // the colours' own range.
    boot(vgaMachine());
    drawRows([](int y) { return y < 300 ? 0 : std::min((y - 300) / 4, 20) % 16; });
    const Bytes picture = screen();
    ColorMap map = absoluteMap();
    map.relative = 1;
    countMessages();
    EXPECT_FALSE(logConversion(map, 1, 5).empty());
    EXPECT_EQ(demoMessageCount, 1);
    demoRunning = 0;

    photographMessages(1, "key Enter\n");  // message 29, then the key after the result
    preview(map, 1);
    EXPECT_TRUE(photographWas(0, 29));
    EXPECT_FALSE(screen() == picture);
}

TEST_F(StereoPassTest, TwoColourModesRecognizeTheDitheredColour) {
    Machine cga;
    cga.adapter = settings::Adapter::cga;
    cga.mode = 1;  // 640 x 200, 2 colours
    boot(cga);
    ASSERT_EQ(num_colors(), 3);
    set_fill_color(2);
    gfx::bar(64, 40, 255, 159);
    preparePass(1);
    uint8_t* buffer = captureRegion(0, 0, 640, 200);
    ASSERT_NE(buffer, nullptr);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t b = buffer[(y * 640 + x) / 2];
            const int v = x % 2 ? b & 0x0F : b >> 4;
            const bool inside = x >= 66 && x <= 253 && y >= 42 && y <= 157;
            const bool outside = x < 64 || x > 255 || y < 40 || y > 159;
            if (inside) wrong += v != 2;
            if (outside) wrong += v != 0;
        }
    heap::free(buffer);
    EXPECT_EQ(wrong, 0);
}

void withoutWriteStripAfterStripZero(uint8_t*) { stereoPass.writeStrip = nullptr; }

TEST_F(StereoPassTest, InternalChecks) {
    boot(vgaMachine());
    const ColorMap map = absoluteMap();
    int levelError = 0;
    preparePass(1);
    EXPECT_INTERNAL_ERROR(captureRegion(10, 0, 10, 480), "stereo", 348);
    EXPECT_INTERNAL_ERROR(captureRegion(0, 5, 640, 5), "stereo", 349);
    EXPECT_INTERNAL_ERROR(captureRegion(0, 0, 100, 480), "stereo", 350);
    uint8_t* oneRow = captureRegion(0, 5, 8, 6);  // the smallest region: 8 x 1
    EXPECT_NE(oneRow, nullptr);
    heap::free(oneRow);
    // 40 strips of 16 pixels are the most there may be.
    uint8_t* whole = captureRegion(0, 0, 640, 480);
    ASSERT_NE(whole, nullptr);
    stereoPass.stripWidth = 16;
    EXPECT_EQ(convertStrips(map, levelError), 1);
    heap::free(whole);
    stereoPass.regionWidth = 600;  // not a multiple of 64
    EXPECT_INTERNAL_ERROR(convertStrips(map, levelError), "stereo", 238);
    stereoPass.stripWidth = 8;  // 80 strips
    stereoPass.regionWidth = 640;
    EXPECT_INTERNAL_ERROR(convertStrips(map, levelError), "stereo", 239);

    preparePass(1);
    stereoPass.writeStrip = nullptr;
    EXPECT_INTERNAL_ERROR(runConversion(0, 0, 640, 480, map), "stereo", 274);
    preparePass(1);
    stereoPass.writeStrip = withoutWriteStripAfterStripZero;
    EXPECT_INTERNAL_ERROR(runConversion(0, 0, 640, 480, map), "stereo", 293);
    preparePass(1);
    stereoPass.finish = nullptr;
    EXPECT_INTERNAL_ERROR(runConversion(0, 0, 640, 480, map), "stereo", 403);

    EXPECT_INTERNAL_ERROR(makeStereogram(0, 0, 640, 480, 0, map, 27, 0, 0, 0, 0, 1), "stereo", 465);
    EXPECT_INTERNAL_ERROR(makeStereogram(0, 0, 640, 480, 0, map, -1, 0, 0, 0, 0, 1), "stereo", 465);
    struct DiskOnly { int format, line; };
    for (const DiskOnly d : {DiskOnly{1, 469}, DiskOnly{2, 470}, DiskOnly{3, 471}, DiskOnly{18, 472},
                             DiskOnly{24, 473}, DiskOnly{25, 474}, DiskOnly{26, 475}}) {
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                ::dup2(2, 1);
                makeStereogram(0, 0, 640, 480, 0, map, d.format, 0, 0, 0, 1, 1);
            },
            ::testing::ExitedWithCode(1), "Internal Error: stereo line " + std::to_string(d.line))
            << d.format;
    }
}

// The fresh-dot pool's position carries over from one conversion to the next: a pass
// starts where the last one stopped, so the same seed with another start gives other dots.
TEST_F(StereoPassTest, TheFreshDotPositionCarriesOverBetweenConversions) {
    boot(vgaMachine());
    draw_level_picture();
    const Bytes fromZero = logConversion(absoluteMap(), 1, 99, 0);
    const uint16_t after = freshDotIndex;
    EXPECT_NE(after, 0);
    draw_level_picture();
    const Bytes fromThere = logConversion(absoluteMap(), 1, 99, after);
    EXPECT_NE(fromThere, fromZero);
    draw_level_picture();
    EXPECT_EQ(logConversion(absoluteMap(), 1, 99, after), fromThere);
}

// The pointer lies over the middle of the screen, where every box stands. The pass shows
// it over each of its messages (the box photographed looks as it does drawn with the
// pointer visible) and hides it again after it (the finish slot finds it hidden, as the
// conversion has it).
TEST_F(StereoPassTest, ThePointerIsShownOverTheMessagesOfThePassAndHiddenAgain) {
    struct Case {
        const char* what;
        double stripBuffers;  // memory for that many strip buffers; 0: all there is
        int picture;          // 0: the level picture, 1: drifting relative levels, 2: climbing
        std::vector<int> messages;
        bool shown;  // the result is shown and waits for a key
    };
    const Case cases[] = {
        {"two and a half strip buffers", 2.5, 0, {0}, false},
        {"no room for the capture", -3, 0, {0}, false},
        {"drifting relative levels", 0, 1, {29}, true},
        {"levels beyond the bound", 0, 2, {29, 20}, false},
    };
    for (const Case& c : cases) {
        Machine m = vgaMachine();
        m.mouse = settings::MouseKind::two_buttons;
        boot(m);
        if (c.stripBuffers != 0) {
            m.heapKb = heapKbFor(c.stripBuffers);
            boot(m);
        }
        ASSERT_TRUE(mouse_in_use()) << c.what;
        ColorMap map = absoluteMap();
        map.relative = c.picture != 0;
        auto draw = [&] {
            if (c.picture == 0) draw_level_picture();
            if (c.picture == 1) drawRows([](int y) { return y < 300 ? 0 : std::min((y - 300) / 4, 20) % 16; });
            if (c.picture == 2) drawRows([](int y) { return std::min(y, 100) % 16; });
        };
        draw();
        mouse_driver::host_move_to_pixel(320, 240);
        photographMessages(static_cast<int>(c.messages.size()), c.shown ? "key Enter\n" : "");
        preview(map, 1);
        ASSERT_EQ(mouse_hide_count(), 0) << c.what;
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(photographWas(static_cast<int>(i), c.messages[i])) << c.what << " " << c.messages[i];

        draw();  // the result may stand on the screen now
        countMessages();
        logConversion(map, 1, 3);
        EXPECT_EQ(demoMessageCount, static_cast<int>(c.messages.size())) << c.what;
        EXPECT_EQ(stripLog.hideCountAtFinish, 1) << c.what;
        demoRunning = 0;
    }
}

// While the result waits for its key the pointer stays hidden, with the fusion dots or
// without: the screen photographed then is the screen with the pointer hidden.
TEST_F(StereoPassTest, ThePointerStaysHiddenOverTheResultUntilTheKey) {
    for (int fusionDots : {0, 1}) {
        Machine withMouse;
        withMouse.mode = 5;
        boot(withMouse);
        draw_level_picture();
        mouse_driver::host_move_to_pixel(320, 240);
        script("snap " + dir.file("waiting.png") + "\nkey Enter\n");
        preview(absoluteMap(), 1, 0, fusionDots);
        EXPECT_EQ(mouse_hide_count(), 0) << fusionDots;
        mouse_hide();
        ASSERT_TRUE(host::snapshot(dir.file("hidden.png")));
        mouse_show();
        const std::optional<PngImage> waiting = read_png(dir.file("waiting.png"));
        const std::optional<PngImage> hidden = read_png(dir.file("hidden.png"));
        ASSERT_TRUE(waiting && hidden) << fusionDots;
        EXPECT_TRUE(waiting->rgb == hidden->rgb) << fusionDots;
    }
}

// After the stereogram is shown: notice 2 stays up its 27 ticks, then the pass throws away
// keys typed during the conversion and waits for a new one (which it takes), and the
// pointer it hid for the conversion is visible again.
TEST_F(StereoPassTest, AfterTheResultTheNoticeAKeyAndThePointerAgain) {
    Machine withMouse;
    withMouse.mode = 5;
    boot(withMouse);
    ASSERT_TRUE(mouse_in_use());
    ASSERT_EQ(mouse_hide_count(), 0);
    draw_level_picture();
    script("key 'a'\nkey 'b'\n");
    keys({'z'});  // typed while the picture was converted
    align_to_tick();
    const uint32_t start = host::clock::peek_ticks();
    preview(absoluteMap(), 1);
    // The notice's 27 ticks, then the 10 ticks before the script's key line.
    EXPECT_GE(host::clock::peek_ticks() - start, 27u + 10u);
    EXPECT_EQ(get_event(nullptr), 'b');
    EXPECT_EQ(mouse_hide_count(), 0);
}

}  // namespace

