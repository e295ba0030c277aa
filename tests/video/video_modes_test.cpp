// Adapters, the mode table, mode switches and the driver cache, palettes, and the
// internal errors of the video layer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/video/machine_fixture.h"
#include "video/gfx/graphics.h"

namespace {

using settings::Adapter;

// These tests boot a virtual PC with a chosen adapter and check what the video layer makes of it:
// the modes on offer, their metrics, colours and palettes, and its messages and internal errors.
// Two orders matter. The adapter has to be checked before a mode is set, which boot does itself
// unless the mode is -1, and a test that changes programPath, forcedAdapter or the heap does so
// after boot, which resets them, and before the check.
class VideoModes : public VirtualPc {};

// Asks mode_driver about each number in the mode table; it accepts null for results the caller
// does not need. The list is in rising order, which is also the order of the positions that
// available_mode_name takes.
std::vector<int> available_modes() {
    std::vector<int> modes;
    for (int m = 0; m < video_mode_count; ++m)
        if (mode_driver(m, nullptr, nullptr)) modes.push_back(m);
    return modes;
}

TEST_F(VideoModes, EachAdapterOffersItsModesWithItsDefaults) {
    struct Row {
        Adapter adapter;
        const char* name;
        std::vector<int> modes;
        int defaultMode, defaultColors;
    };
    const Row rows[] = {
        {Adapter::cga, "CGA", {0, 1}, 0, 4},          {Adapter::mcga, "MCGA", {0, 1}, 0, 4},
        {Adapter::ega, "EGA", {0, 1, 4}, 4, 16},      {Adapter::ega64, "EGA (64K)", {0, 1, 3}, 3, 4},
        {Adapter::egamono, "EGA (mono)", {0, 1, 4}, 4, 16}, {Adapter::hercules, "Hercules", {6}, 6, 3},
        {Adapter::vga, "VGA", {0, 1, 4, 5}, 5, 16},
    };
    for (const Row& r : rows) {
        // Mode -1 makes boot return before its own adapter check, so the check below is the first
        // one for this adapter.
        boot({.adapter = r.adapter, .mode = -1});
        ASSERT_EQ(check_video_adapter(), 1) << r.name;
        // The enumerators of Adapter have the same values as the program's adapter codes.
        EXPECT_EQ(adapter_code(), static_cast<int>(r.adapter));
        EXPECT_STREQ(adapter_name(adapter_code()), r.name);
        EXPECT_EQ(available_modes(), r.modes) << r.name;
        EXPECT_EQ(available_mode_count(), static_cast<int>(r.modes.size()));
        EXPECT_EQ(adapter_default_mode(adapter_code()), r.defaultMode) << r.name;
        EXPECT_EQ(adapter_default_colors(adapter_code()), r.defaultColors) << r.name;
        close_video();
    }
}

TEST_F(VideoModes, UnsupportedAdaptersAreReportedInTextMode) {
    for (Adapter a : {Adapter::ibm8514, Adapter::att400, Adapter::pc3270}) {
        boot({.adapter = a, .mode = -1});
        // Capturing starts after boot, so only the output of the check is compared.
        testing::internal::CaptureStdout();
        EXPECT_EQ(check_video_adapter(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\nYour video adapter is not supported.\n\n"
                  "Tessarix Workshop supports CGA, MCGA, EGA, VGA, and\n"
                  "Hercules (monochrome) video adapters.\n"
                  "For best results, try an EGA or VGA adapter.\n");
    }
}

TEST_F(VideoModes, AnUnreadableProgramFileStopsTheStart) {
    boot({.mode = -1});
    // The message names QMX_DEMO.EXE although the path ends in another name, so its text does not
    // follow programPath.
    programPath = "C:\\NOSUCH.EXE";
    testing::internal::CaptureStdout();
    EXPECT_EQ(check_video_adapter(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nError.  Unable to load the necessary graphics drivers\nfrom the executable file QMX_DEMO.EXE.\n");
}

TEST_F(VideoModes, TooLittleMemoryForTheGraphicsBlockStopsTheStart) {
    boot({.mode = -1, .heapKb = 2});
    // Takes blocks until none of 1024 bytes is left, so the graphics block cannot be had; the 2 KB
    // arena keeps this short.
    while (heap::alloc(1024)) {
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(check_video_adapter(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nError.  Unable to allocate memory for the graphics system.\n");
}

TEST_F(VideoModes, AForcedAdapterReplacesTheDetectedOne) {
    boot({.adapter = Adapter::ega, .mode = -1});
    forcedAdapter = 9;
    ASSERT_EQ(check_video_adapter(), 1);
    EXPECT_EQ(adapter_code(), 9);
    // The machine is an EGA, but the list is the VGA's, with the 480-line mode 5 added.
    EXPECT_EQ(available_modes(), (std::vector<int>{0, 1, 4, 5}));
    int driver = 0, driverMode = 0;
    // The results are the pair that set_video_mode takes, here 9 and 2.
    ASSERT_TRUE(mode_driver(5, &driver, &driverMode));
    EXPECT_EQ(driver, 9);
    EXPECT_EQ(driverMode, 2);
}

TEST_F(VideoModes, EveryModeSetsItsMetricsAndColours) {
    struct Row {
        Adapter adapter;
        int mode;
        int driver, driverMode;
        int width, height, colors, white, mid, half, biosMode, planes, bits;
    };
    // Two-colour modes count three colours, because colour 2 is drawn as a checkerboard of black
    // and white; that is also their middle tone, while white is 1. Planes and bits describe the
    // screen memory, not the colour count: mode 3 has 4 planes for 4 colours. Hercules graphics
    // have no BIOS mode number, hence -1.
    const Row rows[] = {
        {Adapter::vga, 0, 1, 1, 320, 200, 4, 3, 1, 2, 4, 1, 2},
        {Adapter::vga, 1, 1, 4, 640, 200, 3, 1, 2, 2, 6, 1, 1},
        {Adapter::ega64, 3, 4, 1, 640, 350, 4, 3, 1, 2, 0x10, 4, 4},
        {Adapter::vga, 4, 3, 1, 640, 350, 16, 15, 7, 8, 0x10, 4, 4},
        {Adapter::vga, 5, 9, 2, 640, 480, 16, 15, 7, 8, 0x12, 4, 4},
        {Adapter::hercules, 6, 7, 0, 720, 348, 3, 1, 2, 2, -1, 1, 1},
    };
    for (const Row& r : rows) {
        boot({.adapter = r.adapter, .mode = r.mode});
        int driver = 0, driverMode = 0;
        current_mode(&driver, &driverMode);
        EXPECT_EQ(driver, r.driver) << "mode " << r.mode;
        EXPECT_EQ(driverMode, r.driverMode) << "mode " << r.mode;
        EXPECT_EQ(current_mode_number(), r.mode);
        EXPECT_EQ(screen_width(), r.width) << "mode " << r.mode;
        EXPECT_EQ(screen_height(), r.height) << "mode " << r.mode;
        EXPECT_EQ(num_colors(), r.colors) << "mode " << r.mode;
        EXPECT_EQ(ui_black(), 0);
        EXPECT_EQ(ui_white(), r.white) << "mode " << r.mode;
        EXPECT_EQ(ui_mid(), r.mid) << "mode " << r.mode;
        EXPECT_EQ(half_colors(), r.half) << "mode " << r.mode;
        EXPECT_EQ(bios_video_mode(), r.biosMode) << "mode " << r.mode;
        EXPECT_EQ(video_planes(), r.planes) << "mode " << r.mode;
        EXPECT_EQ(video_bits_per_pixel(), r.bits) << "mode " << r.mode;
        close_video();
    }
}

TEST_F(VideoModes, TheScalingRulesRoundHalvesUp) {
    struct Row {
        int mode, n, x, y;
    };
    // n units of 1280 x 960: x = (n*W + 640) div 1280, y = (n*H + 480) div 960
    const Row rows[] = {
        {5, 16, 8, 8},   {5, 1, 1, 1},    {5, 3, 2, 2},    {5, 32, 16, 16}, {5, 1280, 640, 640},
        {0, 16, 4, 3},   {0, 14, 4, 3},   {0, 72, 18, 15}, {4, 44, 22, 16}, {6, 16, 9, 6},
    };
    for (const Row& r : rows) {
        // Mode 6 exists only on the Hercules adapter; the other modes in the table are all offered
        // by the VGA.
        boot({.adapter = r.mode == 6 ? Adapter::hercules : Adapter::vga, .mode = r.mode});
        // In mode 5, n = 3 is exactly 1.5 pixels: (3 * 640 + 640) div 1280 = 2. In mode 0, n = 14
        // gives 3.5 across, so 4, but 2.9 down, so 3.
        EXPECT_EQ(scale_x(r.n), r.x) << "mode " << r.mode << " n " << r.n;
        EXPECT_EQ(scale_y(r.n), r.y) << "mode " << r.mode << " n " << r.n;
        close_video();
    }
}

TEST_F(VideoModes, ModesOfOneDriverShareOneReadOfTheProgramFile) {
    boot({.mode = -1});
    // The counter is compared with its value here because it need not start at 0.
    const int start = video_driver_loads();
    ASSERT_EQ(check_video_adapter(), 1);  // loads the EGA/VGA driver
    EXPECT_EQ(video_driver_loads(), start + 1);
    config.videoMode = 5;
    set_configured_mode();  // forces a real switch, but the driver is in the buffer
    EXPECT_EQ(video_driver_loads(), start + 1);
    set_video_mode(3, 1, nullptr);  // 640 x 350 from the same driver
    EXPECT_EQ(current_mode_number(), 4);
    EXPECT_EQ(video_driver_loads(), start + 1);
    set_video_mode(1, 1, nullptr);  // the CGA driver
    EXPECT_EQ(video_driver_loads(), start + 2);
    set_video_mode(1, 4, nullptr);
    EXPECT_EQ(video_driver_loads(), start + 2);
    set_video_mode(9, 2, nullptr);
    // Going back to the first driver reads the file again, so the buffer holds one driver at a
    // time.
    EXPECT_EQ(video_driver_loads(), start + 3);
}

TEST_F(VideoModes, AChangeOfColourCountResetsTheColourMap) {
    boot({.mode = 5});
    ColorMap map;
    // A reversed map, level 15 for colour 0 down to 0 for colour 15, so that a map left alone can
    // be told from one that was reset.
    for (int i = 0; i < 16; ++i) map.level[i] = static_cast<int8_t>(15 - i);
    const ColorMap mine = map;
    set_video_mode(3, 1, &map);  // 16 colours to 16 colours
    EXPECT_EQ(0, std::memcmp(map.level, mine.level, sizeof map.level));
    // The map still has 16 levels' worth of values, up to 15, which four colours cannot show; it
    // must become the default for 4.
    set_video_mode(1, 1, &map);  // to 4 colours
    ColorMap four;
    setDefaultColorMap(four, 4);
    EXPECT_EQ(0, std::memcmp(map.level, four.level, sizeof map.level));
    EXPECT_EQ(map.quantumShift, 1);
    EXPECT_EQ(map.relative, 1);
}

TEST_F(VideoModes, TheFirstSwitchKeepsTheConfiguredColourMap) {
    boot({.mode = -1});
    ASSERT_EQ(check_video_adapter(), 1);
    config.videoMode = 0;  // 4 colours, and the map made for 16
    // The values 0, 1, 2 repeat, so level 5 is 5 % 3 = 2. Together with the shift of 3 they mark
    // the map as the user's own.
    for (int i = 0; i < 16; ++i) config.colorMap.level[i] = static_cast<int8_t>(i % 3);
    config.colorMap.quantumShift = 3;
    // No mode was set before this one, so there is no earlier colour count to differ from and the
    // map stays, unlike in the test above.
    set_configured_mode();
    EXPECT_EQ(config.colorMap.quantumShift, 3);
    EXPECT_EQ(config.colorMap.level[5], 2);
}

TEST_F(VideoModes, TheModeListOffersTheAdaptersModes) {
    boot({.mode = 4});
    ASSERT_EQ(available_mode_count(), 4);
    const char* names[] = {"320 x 200   4 Color", "640 x 200   2 Color", "640 x 350  16 Color", "640 x 480  16 Color"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(available_mode_name(i), names[i]);
    EXPECT_EQ(available_mode_name(4), nullptr);
    // Positions count only the modes on offer. The VGA has modes 0, 1, 4 and 5, so mode 4 is at
    // position 2.
    EXPECT_EQ(available_mode_position_of_current(), 2);
    // This table is indexed by mode number, not by position, so it has the Hercules entry even on
    // a VGA.
    EXPECT_STREQ(video_modes()[6].name, "720 x 348     Mono ");
    // Takes a position, and stores the mode it stands for in config as well as switching to it.
    choose_available_mode(1, &config.colorMap);
    EXPECT_EQ(current_mode_number(), 1);
    EXPECT_EQ(config.videoMode, 1);
    EXPECT_EQ(config.colorMap.quantumShift, 1);  // the default map for three colours
    EXPECT_EQ(available_mode_position_of_current(), 1);
}

TEST_F(VideoModes, SwitchingToTheCurrentModeClearsAndRestoresThePalette) {
    boot({.mode = 5});
    gfx::palettetype before;
    gfx::getpalette(&before);
    gfx::setpalette(1, 60);
    fill_rect(10, 10, 20, 20, 15, 15, 0);
    bios::set_cursor_position(0, 5, 7);
    // Mode 5 is already driver 9, mode 2. The switch is still carried out: entry 1 of the palette
    // returns to its old value and the filled pixel becomes 0.
    set_video_mode(9, 2, nullptr);
    gfx::palettetype after;
    gfx::getpalette(&after);
    EXPECT_EQ(after.colors[1], before.colors[1]);
    EXPECT_EQ(vga::get_pixel(15, 15), 0);
}

TEST_F(VideoModes, RestorePaletteGivesTheModesPaletteBack) {
    boot({.mode = 4});
    gfx::palettetype before;
    gfx::getpalette(&before);
    gfx::setpalette(2, 7);
    restore_palette();
    gfx::palettetype after;
    gfx::getpalette(&after);
    EXPECT_EQ(0, std::memcmp(before.colors, after.colors, sizeof before.colors));
}

TEST_F(VideoModes, TheGraphicsMemoryServiceHandsOutItsOneBlock) {
    boot({.mode = 5});
    void* block = graphics_memory_get(4096);
    ASSERT_NE(block, nullptr);
    // A second request without a release returns the same block, but only for the same size; 4095
    // is refused.
    EXPECT_EQ(graphics_memory_get(4096), block);
    EXPECT_INTERNAL_ERROR(graphics_memory_get(4095), "vidstuff", 698);
    int other = 0;
    // Each of these statements runs in a child process, so the block is still held here for the
    // next check.
    EXPECT_INTERNAL_ERROR(graphics_memory_release(&other, 4096), "vidstuff", 708);
    EXPECT_INTERNAL_ERROR(graphics_memory_release(block, 100), "vidstuff", 709);
}

TEST_F(VideoModes, InconsistentSwitchesAreInternalErrors) {
    boot({.mode = 5});
    EXPECT_INTERNAL_ERROR(set_video_mode(6, 0, nullptr), "vidstuff", 198);   // no driver serves IBM 8514
    EXPECT_INTERNAL_ERROR(set_video_mode(1, 7, nullptr), "vidstuff", 573);   // the CGA driver has no mode 7
    EXPECT_INTERNAL_ERROR(set_video_mode(9, 1, nullptr), "vidstuff", 475);   // a mode outside the table
    config.videoMode = 2;                                                     // offered by no adapter
    EXPECT_INTERNAL_ERROR(set_configured_mode(), "vidstuff", 766);
    // This has to come last: the checks above need an open mode, and the one below needs none.
    close_video();
    EXPECT_INTERNAL_ERROR(restore_palette(), "vidstuff", 442);  // no mode to restore it in
}

// Colour 2 of a two-colour mode: white on the pixels whose x + y is even, and its
// outlines vanish; after it, other colours fill solid and draw solid outlines again.
TEST_F(VideoModes, OnTwoColourModesColourTwoIsACheckerboard) {
    boot({.mode = 1});
    fill_rect(10, 10, 21, 13, 1, 2, 0);
    // Drawn second, so that a checkerboard pattern left set by the first rectangle would leave
    // holes in it.
    fill_rect(40, 10, 8, 8, 1, 1, 0);
    for (int y = 10; y <= 22; ++y)
        for (int x = 10; x <= 30; ++x) {
            // the fill ends inside the outline's right and bottom edges
            const int want = x <= 29 && y <= 21 && (x + y) % 2 == 0 ? 1 : 0;
            // The pixel (10, 10) has the even sum 20 and is white, (11, 10) is black. Column 30
            // and row 22, where the outline would be, stay black.
            ASSERT_EQ(vga::get_pixel(x, y), want) << x << "," << y;
        }
    for (int y = 10; y <= 17; ++y)
        for (int x = 40; x <= 47; ++x) ASSERT_EQ(vga::get_pixel(x, y), 1) << x << "," << y;
}

TEST_F(VideoModes, LineColoursWrapRoundTheModesColours) {
    struct Row {
        int mode, colour, drawn;
    };
    // The colour is taken modulo the mode's colour count, with negative values wrapped up from the
    // top: 17 becomes 1 of 16, and -1 becomes 3 of 4. Mode 1 counts three colours, so 5 and -1
    // both become 2, and a line in colour 2 is drawn in white.
    const Row rows[] = {
        {1, 2, 1}, {1, 5, 1}, {1, 3, 0}, {1, -1, 1}, {0, 6, 2}, {0, -1, 3}, {5, 17, 1}, {5, -1, 15}, {5, 9, 9},
    };
    for (const Row& r : rows) {
        boot({.mode = r.mode});
        set_line_color(r.colour);
        EXPECT_EQ(gfx::getcolor(), r.drawn) << "mode " << r.mode << " colour " << r.colour;
        close_video();
    }
}

TEST_F(VideoModes, RectanglesAreNinePointPolygons) {
    // Nine points of two numbers each: two for each corner, and the first again to close the
    // outline.
    int points[18];
    // Width and height count pixels, so the far corner is 10 + 32 - 1 = 41 and 20 + 48 - 1 = 67.
    // Without cut corners the two points of a corner coincide.
    rect_polygon(10, 20, 32, 48, 0, points);
    const int square[18] = {10, 20, 10, 67, 10, 67, 41, 67, 41, 67, 41, 20, 41, 20, 10, 20, 10, 20};
    EXPECT_TRUE(std::equal(points, points + 18, square));
    rect_polygon(10, 20, 32, 48, 1, points);  // corners cut by 32/16 = 2 and 48/16 = 3
    const int chamfered[18] = {10, 23, 10, 64, 12, 67, 39, 67, 41, 64, 41, 23, 39, 20, 12, 20, 10, 23};
    EXPECT_TRUE(std::equal(points, points + 18, chamfered));
    int x1 = 10, y1 = 20, x2 = 30, y2 = 40;
    // Grows the first rectangle in place to cover the second: the left edge moves from 10 to 5 and
    // the right from 30 to 35, while top and bottom already reach far enough.
    union_rect(&x1, &y1, &x2, &y2, 5, 25, 35, 30);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, 20);
    EXPECT_EQ(x2, 35);
    EXPECT_EQ(y2, 40);
}

TEST_F(VideoModes, CloseVideoCanRunTwice) {
    boot({.mode = 5});
    close_video();
    // The fixture's TearDown closes the video once more, so a repeated call must do no harm.
    close_video();
    EXPECT_FALSE(vga::in_graphics());
}

}  // namespace
