// Driver images, detection, initgraph and closegraph, palettes.
#include <cstring>

#include "gfx_session.h"
#include "platform/settings.h"
#include "video/gfx/image_bytes.h"

namespace {

using namespace gfx;
using gfx_test::start;

// Takes the graphics library through its life: driver images are registered or refused, an adapter
// is detected, modes are started and closed, and palettes are read and changed. Most checks
// compare what the library reports with the state of the emulated VGA beneath it. The configured
// adapter, the memory hooks and the registered drivers outlive a single test, so tests that change
// the adapter or the hooks put them back before they end. A refused start has to leave the screen
// out of graphics.
std::vector<uint8_t> resealed(std::vector<uint8_t> image) {
    // The last four bytes are the old checksum. With a new one in its place, an image is refused
    // for the field that was changed and not for a checksum that no longer fits.
    image.resize(image.size() - 4);
    gfx::image_bytes::seal(image);
    return image;
}

TEST(DriverImage, TheThreeDriversRegisterUnderTheirNumbers) {
    EXPECT_EQ(registerfarbgidriver(driver_images::cga().data()), 1);
    EXPECT_EQ(registerfarbgidriver(driver_images::egavga().data()), 2);
    const auto herc = driver_images::herc();
    EXPECT_EQ(registerfarbgidriver(herc.data(), herc.size()), 3);
}

// Each damaged image would, if it were taken, serve adapter 10 (which no real driver
// serves), so a refusal can be seen whatever was registered before.
TEST(DriverImage, DamagedImagesAreRefusedAndLeaveNothingRegistered) {
    // One adapter code and one mode row, which keeps the offsets below fixed: the code is at 20
    // and the row starts at 21.
    driver_format::Driver pc3270{"HERC", {10}, {{10, 0, 720, 348, 2, driver_format::Hardware::hercules, -1}}};
    const std::vector<uint8_t> good = driver_format::encode(pc3270);
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        std::size_t size;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, std::vector<uint8_t> image) { cases.push_back({what, image, image.size()}); };
    // Works on a copy, so each case has a single kind of damage. Within the mode row the edits
    // reach the adapter at +0, the width at +2 and +3, the colour count at +6 and the hardware at
    // +8.
    auto changed = [&](std::size_t at, uint8_t v) {
        auto img = good;
        img[at] = v;
        return img;
    };
    add("wrong magic", resealed(changed(0, 'X')));
    add("wrong version", resealed(changed(4, 2)));
    // The one edit that is not resealed, so the stored checksum no longer matches.
    add("bad checksum", changed(30, 0x55));
    add("colour count 3", resealed(changed(20 + 1 + 6, 3)));
    // Both bytes must be cleared: 720 is 02D0h, and clearing one alone would leave 512 or 208, a
    // width that is not 0.
    add("width 0", resealed([&] { auto i = changed(20 + 1 + 2, 0); i[20 + 1 + 3] = 0; return i; }()));
    add("unknown hardware", resealed(changed(20 + 1 + 8, 9)));
    add("row of an adapter not served", resealed(changed(20 + 1, 9)));
    // The code is changed in the adapter list and in the row, so the two still agree and the
    // refusal must come from the code itself.
    add("adapter code 11", resealed([&] { auto i = changed(20, 11); i[21] = 11; return i; }()));
    add("unknown driver name", resealed(changed(6, 'Z')));
    add("size field too large", resealed(changed(16, static_cast<uint8_t>(good[16] + 1))));
    // The bytes are all there and correct; only the size passed along is one too small.
    cases.push_back({"cut short", good, good.size() - 1});
    for (const auto& c : cases) {
        EXPECT_LT(registerfarbgidriver(c.image.data(), c.size), 0) << c.what;
        EXPECT_EQ(graphresult(), grInvalidDriver) << c.what;
    }
    // Had one of the damaged images been kept, adapter 10 would now have a driver and this start
    // would succeed. The failure is also written into the caller's driver variable.
    int driver = PC3270, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grInvalidDriver);
    EXPECT_EQ(driver, grInvalidDriver);
    EXPECT_FALSE(vga::in_graphics());
}

TEST(Detect, ReportsTheConfiguredAdapterAndItsHighestMode) {
    struct Case {
        settings::Adapter adapter;
        int driver, mode;
    };
    const Case cases[] = {{settings::Adapter::cga, CGA, 4},        {settings::Adapter::mcga, MCGA, 4},
                          {settings::Adapter::ega, EGA, 1},        {settings::Adapter::ega64, EGA64, 1},
                          {settings::Adapter::egamono, EGAMONO, 3}, {settings::Adapter::hercules, HERCMONO, 0},
                          {settings::Adapter::vga, VGA, 2}};
    // The setting is shared by the whole process, so it is kept here and put back after the loop.
    const auto saved = settings::get().adapter;
    for (const auto& c : cases) {
        settings::mutable_for_tests().adapter = c.adapter;
        // -1 is no expected answer, so a value that detectgraph failed to write would show.
        int driver = -1, mode = -1;
        detectgraph(&driver, &mode);
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(mode, c.mode);
    }
    settings::mutable_for_tests().adapter = saved;
}

// What one mode must report once it is started. The colour count gives both the highest colour and
// the starting colour, each one less than the count; bios is -1 for the Hercules mode, which has
// no BIOS number.
struct ModeCase {
    int driver, mode;
    int width, height, colors;
    vga::ColorHardware hardware;
    int bios;
};

TEST(InitGraph, EveryModeOfTheThreeDrivers) {
    using H = vga::ColorHardware;
    const auto saved = settings::get().adapter;
    settings::mutable_for_tests().adapter = settings::Adapter::ega;  // EGA modes on EGA colour hardware
    const ModeCase cases[] = {
        {CGA, 0, 320, 200, 4, H::cga4, 4},      {CGA, 1, 320, 200, 4, H::cga4, 4},     {CGA, 3, 320, 200, 4, H::cga4, 4},
        {CGA, 4, 640, 200, 2, H::cga2, 6},      {MCGA, 1, 320, 200, 4, H::cga4, 4},    {EGA, 0, 640, 200, 16, H::ega, 0x0E},
        {EGA, 1, 640, 350, 16, H::ega, 0x10},   {EGA64, 1, 640, 350, 4, H::ega, 0x10}, {EGAMONO, 3, 640, 350, 2, H::ega, 0x0F},
        {EGAMONO, 1, 640, 350, 16, H::ega, 0x10}, {VGA, 0, 640, 200, 16, H::vga, 0x0E}, {VGA, 2, 640, 480, 16, H::vga, 0x12},
        {HERCMONO, 0, 720, 348, 2, H::hercules, -1},
    };
    for (const auto& c : cases) {
        // No closegraph between the cases: each mode is started on top of the one before, and
        // nothing of the old mode may show in the new one's answers.
        start(c.driver, c.mode);
        EXPECT_EQ(getmaxx(), c.width - 1);
        EXPECT_EQ(getmaxy(), c.height - 1);
        EXPECT_EQ(getmaxcolor(), c.colors - 1);
        EXPECT_EQ(vga::geometry().hardware, c.hardware) << c.driver << "/" << c.mode;
        EXPECT_EQ(vga::geometry().bios_mode, c.bios);
        // A new mode draws in its highest colour, for example 15 with 16 colours and 1 with two.
        EXPECT_EQ(getcolor(), c.colors - 1);
        EXPECT_EQ(getx(), 0);
        EXPECT_EQ(gety(), 0);
        EXPECT_EQ(textheight("A"), 8);
    }
    closegraph();
    settings::mutable_for_tests().adapter = saved;
}

TEST(InitGraph, EgaModesOnAVgaUseTheDac) {
    start(EGA, 1);
    // With the adapter set to EGA the same mode reports EGA colour hardware; here the setting is
    // left as it is.
    EXPECT_EQ(vga::geometry().hardware, vga::ColorHardware::vga);
    closegraph();
}

TEST(InitGraph, RefusesUnservedAdaptersAndUnknownModes) {
    // With the three drivers registered, a refusal can only come from the adapter or the mode
    // asked for.
    gfx_test::register_drivers();
    struct Case {
        int driver, mode, result;
    } const cases[] = {{IBM8514, 0, grInvalidDriver}, {VGA, 3, grInvalidMode}, {CGA, 5, grInvalidMode},
                       {EGA, 3, grInvalidMode},       {HERCMONO, 1, grInvalidMode}};
    for (const auto& c : cases) {
        int d = c.driver, m = c.mode;
        initgraph(&d, &m, "");
        EXPECT_EQ(graphresult(), c.result) << c.driver << "/" << c.mode;
        // A refused start must not leave a half-opened mode behind.
        EXPECT_FALSE(vga::in_graphics());
    }
}

// The work block comes from the program's hooks and goes back to them.
std::vector<std::size_t> asked, freed;
// The one block the hook hands out; its 4096 bytes are exactly what the test below expects to be
// asked for.
unsigned char block[4096];
bool refuse = false;
void* get_block(std::size_t n) {
    // Recorded before the refusal is decided, so a refused request counts as asked too.
    asked.push_back(n);
    return refuse ? nullptr : block;
}
void free_block(void* p, std::size_t n) {
    // The library must return the very pointer it was given, together with its size.
    EXPECT_EQ(p, block);
    freed.push_back(n);
}

TEST(InitGraph, TakesAndGivesBackTheWorkBlock) {
    // The records and the switch live outside the test, so they are reset before the hooks can be
    // called.
    asked.clear();
    freed.clear();
    refuse = false;
    set_memory_hooks(get_block, free_block);
    start(VGA, 2);
    EXPECT_EQ(asked, std::vector<std::size_t>{4096});
    EXPECT_TRUE(freed.empty());
    closegraph();
    // The second close finds nothing to give back, so the size is recorded once.
    closegraph();
    EXPECT_EQ(freed, std::vector<std::size_t>{4096});
    EXPECT_FALSE(vga::in_graphics());

    // The hook now returns null, which must end the start with an error of its own and no mode
    // set.
    refuse = true;
    int d = VGA, m = 2;
    initgraph(&d, &m, "");
    EXPECT_EQ(graphresult(), grNoLoadMem);
    EXPECT_FALSE(vga::in_graphics());
    // Later tests must not reach these hooks, which would count their calls and return the static
    // block.
    set_memory_hooks(nullptr, nullptr);
}

// A release hook that closes graphics again, as an exit from inside it does, runs once.
int releases = 0;
void closing_release(void*, std::size_t) {
    ++releases;
    // Without a guard in closegraph this call would lead back into the hook again and again.
    closegraph();
}

TEST(CloseGraph, AReleaseHookThatClosesAgainRunsOnce) {
    releases = 0;
    refuse = false;
    set_memory_hooks(get_block, closing_release);
    start(VGA, 2);
    closegraph();
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(vga::in_graphics());
    set_memory_hooks(nullptr, nullptr);
}

TEST(CloseGraph, IsHarmlessBeforeAnyModeAndTwice) {
    closegraph();
    closegraph();
    EXPECT_FALSE(vga::in_graphics());
    start(VGA, 2);
    closegraph();
    closegraph();
    EXPECT_FALSE(vga::in_graphics());
    // With no mode open there is no screen, and the largest x is reported as 0.
    EXPECT_EQ(getmaxx(), 0);
}

TEST(Palette, DefaultsAndChanges) {
    start(VGA, 2);
    palettetype p;
    getpalette(&p);
    const int8_t standard[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(p.size, 16);
    EXPECT_EQ(std::memcmp(p.colors, standard, 16), 0);

    palettetype change;
    change.size = 16;
    // -1 means that an entry keeps its colour, so setallpalette changes entry 3 alone.
    std::fill(std::begin(change.colors), std::end(change.colors), int8_t{-1});
    change.colors[3] = 40;
    setallpalette(&change);
    setpalette(5, 9);
    EXPECT_EQ(vga::palette_register(3), 40);
    EXPECT_EQ(vga::palette_register(5), 9);
    EXPECT_EQ(vga::palette_register(4), 4);  // -1 left alone
    // p still holds the defaults read at the start, so this undoes both changes.
    setallpalette(&p);
    EXPECT_EQ(vga::palette_register(3), 3);
    // The entries run from 0 to 15, so 16 is refused.
    setpalette(16, 1);
    EXPECT_EQ(graphresult(), grError);

    start(CGA, 1);  // palette 1: black, light cyan, light magenta, white
    getpalette(&p);
    // The palette's size follows the mode: 16, 4 or 2 entries.
    EXPECT_EQ(p.size, 4);
    EXPECT_EQ(vga::rgb_of(1), 0x55FFFFu);
    EXPECT_EQ(vga::rgb_of(2), 0xFF55FFu);
    EXPECT_EQ(vga::rgb_of(3), 0xFFFFFFu);
    start(CGA, 0);  // palette 0: light green, light red, yellow
    EXPECT_EQ(vga::rgb_of(1), 0x55FF55u);
    EXPECT_EQ(vga::rgb_of(3), 0xFFFF55u);
    start(HERCMONO, 0);
    getpalette(&p);
    EXPECT_EQ(p.size, 2);
    EXPECT_EQ(vga::rgb_of(1), 0xFFFFFFu);
    closegraph();
}

}  // namespace
