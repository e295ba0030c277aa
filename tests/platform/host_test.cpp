#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "font8x16.inc"
#include "platform/host/sdl/sdl_keys.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

// ----- snapshots of the headless host, in this process ---------------------------

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings::mutable_for_tests() = settings::Settings{};
        settings::mutable_for_tests().snapshots_dir = dir.path();
        mouse_driver::install();
    }
    void TearDown() override { settings::mutable_for_tests() = settings::Settings{}; }
    PngImage snap() {
        EXPECT_TRUE(host::snapshot("shot.png"));  // relative: in QMX_SNAPSHOTS
        auto image = read_png(dir.file("shot.png"));
        EXPECT_TRUE(image.has_value());
        return image.value_or(PngImage{});
    }
    TempDir dir;
};

// CGA palette 1 at high intensity.
constexpr uint32_t black = 0x000000, cyan = 0x55FFFF, magenta = 0xFF55FF, white = 0xFFFFFF;

TEST_F(SnapshotTest, FourColourFrameWithHalfPixelPointer) {
    vga::set_mode({320, 200, 4, vga::ColorHardware::cga4, 4});
    std::fill(vga::pixels(), vga::pixels() + 320 * 200, uint8_t{1});
    vga::put_pixel(5, 5, 2);
    vga::put_pixel(6, 5, 3);
    mouse_driver::reset();
    // Row 0 only: four opaque mask bits (two pixels), the third of them flipped.
    std::array<uint16_t, 32> masks{};
    for (int r = 0; r < 16; ++r) masks[static_cast<std::size_t>(r)] = 0xFFFF;
    masks[0] = 0x0FFF;
    masks[16] = 0x2000;
    mouse_driver::set_graphics_pointer(0, 0, masks);

    // Hidden: the picture alone.
    PngImage plain = snap();
    ASSERT_EQ(plain.width, 320);
    ASSERT_EQ(plain.height, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint32_t want = (x == 5 && y == 5) ? magenta : (x == 6 && y == 5) ? white : cyan;
            ASSERT_EQ(plain.at(x, y), want) << x << "," << y;
        }

    struct Case {
        int vx, vy;
        int black_x, magenta_x;  // -1: none
    };
    // Even position: pixel 10 cleared (both halves), pixel 11 cleared with its upper bit
    // flipped (colour 2). Odd position: the mask starts in pixel 10's lower half, so
    // pixel 10 becomes 0, pixel 11 is cleared and gets its lower bit back (colour 1),
    // and pixel 12 only loses its upper bit, which colour 1 does not have.
    const Case cases[] = {{20, 20, 10, 11}, {21, 30, 10, -1}};
    mouse_driver::show_pointer();
    for (const auto& c : cases) {
        mouse_driver::set_position(c.vx, c.vy);
        PngImage image = snap();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                uint32_t want = (x == 5 && y == 5) ? magenta : (x == 6 && y == 5) ? white : cyan;
                if (y == c.vy && x == c.black_x) want = black;
                if (y == c.vy && x == c.magenta_x) want = magenta;
                ASSERT_EQ(image.at(x, y), want) << c.vx << ": " << x << "," << y;
            }
    }
}

TEST_F(SnapshotTest, SixteenColourFrameWithStandardArrow) {
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
    std::fill(vga::pixels(), vga::pixels() + 640 * 480, uint8_t{1});
    mouse_driver::reset();
    mouse_driver::show_pointer();
    mouse_driver::set_position(100, 200);
    PngImage image = snap();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    const uint32_t blue = 0x0000AA;
    EXPECT_EQ(image.at(100, 200), black);   // the outline at the tip
    EXPECT_EQ(image.at(101, 200), blue);    // beside the tip: transparent
    EXPECT_EQ(image.at(101, 202), white);   // inside: colour 0 flipped to 15
    EXPECT_EQ(image.at(99, 200), blue);
    EXPECT_EQ(image.at(130, 230), blue);
}

TEST_F(SnapshotTest, TextScreenIsRenderedWithTheBitmapFont) {
    vga::set_text_mode();
    const char text[] = "A\n\xDB" "b";
    vga::text_write(text, sizeof text - 1);
    PngImage image = snap();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    const unsigned char screen[2][2] = {{'A', ' '}, {0xDB, 'b'}};
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            int row = y / 16, column = x / 8;
            unsigned char c = row < 2 && column < 2 ? screen[row][column] : ' ';
            bool on = font8x16[c][y % 16] & (0x80 >> (x % 8));
            ASSERT_EQ(image.at(x, y), on ? 0xAAAAAAu : 0u) << x << "," << y;
        }
}

// ----- window keys as BIOS keys ------------------------------------------------------

TEST(WindowKeys, KeyPressesGiveBiosCodesAsAPcKeyboard) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        int ascii, scan;  // -1: the key arrives as text instead
    };
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D, 0x1C},   {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x0D, 0x1C},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x1B, 0x01},   {SDL_SCANCODE_TAB, SDLK_TAB, 0, 0x09, 0x0F},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 0x00, 0x0F}, {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0x08, 0x0E},
        {SDL_SCANCODE_F1, SDLK_F1, 0, 0x00, 0x3B},           {SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, 0x00, 0x5D},
        {SDL_SCANCODE_F3, SDLK_F3, KMOD_LCTRL, 0x00, 0x60},  {SDL_SCANCODE_F2, SDLK_F2, KMOD_LALT, 0x00, 0x69},
        {SDL_SCANCODE_UP, SDLK_UP, 0, 0x00, 0x48},           {SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, 0x00, 0x48},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, '8', 0x48},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x00, 0x53},   {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, 0x00, 0x73},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, '7', 0x47}, {SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 0x00, 0x47},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM | KMOD_LSHIFT, 0x00, 0x47},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LSHIFT, '7', 0x47},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 0x01, 0x1E},    {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, 0x00, 0x2D},
        {SDL_SCANCODE_1, SDLK_1, KMOD_LALT, 0x00, 0x78},     {SDL_SCANCODE_A, SDLK_a, 0, -1, -1},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, -1, -1},       {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SDL_Keysym k{};
        k.scancode = c.scancode;
        k.sym = c.sym;
        k.mod = c.mod;
        auto key = host::sdl_keys::key_of(k);
        if (c.ascii < 0) {
            EXPECT_FALSE(key.has_value()) << SDL_GetScancodeName(c.scancode);
            continue;
        }
        ASSERT_TRUE(key.has_value()) << SDL_GetScancodeName(c.scancode) << " " << c.mod;
        EXPECT_EQ(key->ascii, c.ascii) << SDL_GetScancodeName(c.scancode) << " " << c.mod;
        EXPECT_EQ(key->scan, c.scan) << SDL_GetScancodeName(c.scancode) << " " << c.mod;
    }
    EXPECT_EQ(host::sdl_keys::shift_flags(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL)),
              bios::left_shift | bios::ctrl);
    EXPECT_EQ(host::sdl_keys::shift_flags(static_cast<SDL_Keymod>(KMOD_RSHIFT | KMOD_LALT)),
              bios::right_shift | bios::alt);
}

// ----- whole runs of the probe -------------------------------------------------------

ProgramRun run_probe(const TempDir& dir, const std::string& script, std::map<std::string, std::string> env = {},
                     std::vector<std::string> args = {}) {
    if (!script.empty()) {
        dir.write("script.txt", script);
        env["QMX_INPUT"] = dir.file("script.txt");
    } else if (!env.count("QMX_INPUT")) {
        env["QMX_INPUT"] = "";
    }
    env.emplace("QMX_SNAPSHOTS", dir.path());
    std::vector<std::string> argv{QMX_HOST_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, env, dir.path());
}

// A script in, the exit code, standard output and standard error out.
TEST(HostRun, HowTheScriptEndsTheRun) {
    TempDir dir;
    enum Match { whole, contains, starts };
    struct Case {
        const char* what;
        std::string script;  // "" runs without one (QMX_INPUT empty unless env names one)
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int exit_code;
        std::string out;
        std::string err;
        Match err_match;
    };
    const Case cases[] = {
        // The end of the script ends the run with code 3 after the exit handlers ran.
        {"keys reach the program", "type \"a\"\nkey shift+Home\n", {}, {}, 3,
         "key 61 1E\nkey 37 47\nprobe exit handler\n", "input script ended\n", whole},
        {"the script ends during exit processing", "key Enter x3\n", {"--read-key-at-exit"}, {}, 3,
         "key 0D 1C\nkey 0D 1C\nkey 0D 1C\n", "input script ended\n", whole},
        {"headless without a script ends at the first wait", "", {}, {}, 3, "probe exit handler\n",
         "input script ended\n", whole},
        // A line that cannot be read is named, and nothing runs.
        {"an unreadable line", "key Enter\n\nfrobnicate 3\n", {}, {}, 4, "", "line 3 (frobnicate 3)", contains},
        // A script that is not there, or a folder in its place, is no empty script.
        {"no such script", "", {}, {{"QMX_INPUT", dir.file("no such script")}}, 4, "",
         "input script " + dir.file("no such script") + " cannot be read: ", starts},
        {"a folder for a script", "", {}, {{"QMX_INPUT", dir.path()}}, 4, "",
         "input script " + dir.path() + " cannot be read: ", starts},
    };
    for (const Case& c : cases) {
        ProgramRun r = run_probe(dir, c.script, c.env, c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        switch (c.err_match) {
        case whole: EXPECT_EQ(r.err, c.err) << c.what; break;
        case contains: EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << "\n" << r.err; break;
        case starts: EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.what << "\n" << r.err; break;
        }
    }
}

TEST(HostRun, SnapshotsOfAScriptRunRepeatExactly) {
    TempDir first, second;
    const char* script = "mouse 10 10\nsnap a.png\nkey Enter\nsnap b.png\nkey Enter\nsnap c.png\nkey Enter\n";
    ASSERT_EQ(run_probe(first, script).exit_code, 0);
    ASSERT_EQ(run_probe(second, script).exit_code, 0);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        EXPECT_FALSE(first.read(name).empty()) << name;
        EXPECT_EQ(first.read(name), second.read(name)) << name;
    }
    auto a = read_png(first.file("a.png"));
    auto c = read_png(first.file("c.png"));
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->width, 640);
    EXPECT_EQ(a->height, 480);
    EXPECT_EQ(c->width, 640);
    EXPECT_EQ(c->height, 400);
}

TEST(HostRun, WindowHostWithoutADisplaySaysHowToRunHeadless) {
    TempDir dir;
    ProgramRun r = run_probe(dir, "", {{"QMX_HOST", "sdl"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "No display could be opened; to run without a window, set QMX_HOST=headless and give an input "
              "script in QMX_INPUT.\n");
}

// A port set to a file by mistake (here the input script itself) loses nothing when
// the run sends it nothing.
TEST(HostRun, APortFileIsLeftAsItWasWhenNothingIsPrinted) {
    TempDir dir;
    const std::string script = "key Enter x3\n";
    dir.write("notes.txt", "keep me");
    ProgramRun r = run_probe(dir, script,
                             {{"QMX_LPT1", dir.file("script.txt")}, {"QMX_COM1", dir.file("notes.txt")},
                              {"QMX_LPT2", dir.file("never.prn")}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(dir.read("script.txt"), script);
    EXPECT_EQ(dir.read("notes.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.prn")));
}

// A print command that does not end does not hold the program: at the end its input is
// closed and it is left to finish on its own, neither waited for nor killed.
TEST(HostRun, APrintCommandThatNeverEndsIsLeftRunning) {
    TempDir dir;
    // The command's own output goes elsewhere, so that only the probe holds the pipes
    // this test reads; it notes its process number, then sleeps.
    const std::string command = "|exec >/dev/null 2>&1; echo $$ > '" + dir.file("pid") + "'; exec sleep 100";
    const auto start = std::chrono::steady_clock::now();
    ProgramRun r = run_probe(dir, "key Enter x3\n", {{"QMX_LPT1", command}});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_LT(took, std::chrono::seconds(2));
    // The command may note its number only after the probe has gone.
    std::string noted = dir.read("pid");
    for (int i = 0; i < 2000 && (noted.empty() || noted.back() != '\n'); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        noted = dir.read("pid");
    }
    const pid_t pid = static_cast<pid_t>(std::atoi(noted.c_str()));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the command was ended";
    ::kill(pid, SIGKILL);
}

// Scripts without an end or without lines: one line on standard error, exit code 4,
// and no more memory than a line takes (the run is limited to 1 GiB of address space
// where the sanitizers do not need more for themselves).
TEST(HostRun, EndlessAndBinaryScriptsEndWithCode4InBoundedMemory) {
    TempDir dir;
    std::string binary;  // 1 MiB of bytes from a linear congruential generator
    uint32_t x = 12345;
    for (int i = 0; i < (1 << 20); ++i) {
        x = x * 1103515245u + 12345u;
        binary += static_cast<char>(x >> 24);
    }
    dir.write("binary", binary);
    std::string no_line_ends;
    for (int i = 0; i < (1 << 20); ++i) no_line_ends += static_cast<char>('A' + i % 26);
    dir.write("one line", no_line_ends);
    struct Case {
        std::string script;
        std::string error_start;
    };
    const Case cases[] = {
        {"/dev/zero", "input script line 1 (\\x00\\x00"},
        {dir.file("binary"), "input script line 1 ("},
        {dir.file("one line"), "input script line 1 (ABCDEFGHIJ"},
    };
#ifdef __SANITIZE_ADDRESS__
    const std::string limit;
#else
    const std::string limit = "ulimit -v 1048576; ";
#endif
    for (const Case& c : cases) {
        ProgramRun r = run_program({"/bin/bash", "-c", limit + "exec \"$0\"", QMX_HOST_PROBE},
                                   {{"QMX_INPUT", c.script}}, dir.path());
        EXPECT_EQ(r.exit_code, 4) << c.script << "\n" << r.err.substr(0, 300);
        EXPECT_EQ(r.out, "") << c.script;
        EXPECT_EQ(r.err.rfind(c.error_start, 0), 0u) << c.script << "\n" << r.err.substr(0, 300);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.script;
        EXPECT_EQ(r.err.find('\0'), std::string::npos) << c.script;
        EXPECT_LT(r.err.size(), 500u) << c.script;
    }
}

}  // namespace
