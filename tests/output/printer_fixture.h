// The printer drivers' tests on the in-process virtual PC: a video mode for the
// picture, the pass's shared state filled in by hand (strip width, fusion-dot geometry
// and pattern), strips built here (random, cut from a picture built in the test, or
// from the screen), and the driver reached through the format table, its output on
// drive D: (or on LPT1, which is itself a host file).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial/serial.h"
#include "tests/output/dot_matrix_decoder.h"
#include "tests/output/pass_fixture.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

// A stereogram as a driver receives it: one colour number a dot, row after row; bit 7
// is the generator's link mark, which drivers ignore.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> dots;
    uint8_t at(int x, int y) const { return dots[static_cast<std::size_t>(y) * width + x]; }
    uint8_t& at(int x, int y) { return dots[static_cast<std::size_t>(y) * width + x]; }
    bool inked(int x, int y) const { return at(x, y) & 1; }
};

// Dots of every colour number 0..15, about half of them inked, some with the link mark.
inline Picture randomPicture(int width, int height, uint32_t seed) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height)};
    uint32_t x = seed | 1;
    for (uint8_t& d : p.dots) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        d = static_cast<uint8_t>((x >> 8) & 0x8F);
    }
    return p;
}

struct Screen {
    settings::Adapter adapter;
    int mode;
    int width, height;
};
constexpr Screen cga200{settings::Adapter::vga, 0, 320, 200};
constexpr Screen ega350{settings::Adapter::vga, 4, 640, 350};
constexpr Screen vga480{settings::Adapter::vga, 5, 640, 480};
constexpr Screen herc348{settings::Adapter::hercules, 6, 720, 348};

inline std::string screen_name(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// One whole page of a driver test: the screen, the strip width and the options.
struct PageRun {
    const char* name;
    Screen screen;
    int stripWidth, fusionDots, scale;
};
inline void PrintTo(const PageRun& run, std::ostream* os) { *os << run.name; }

class PrinterTest : public PassFixture {
public:
    using PassFixture::drive;
    using PassFixture::runToFile;
    Screen screen{};
    int S = 0, H = 0, W = 0;
    Strips strips;
    using PassFixture::fusion;
    using PassFixture::progress;

    // The video mode of the screen (with a mouse), D: on the test folder, the pass's
    // state for strips of width S, and random strips (colour numbers with the
    // generator's link mark in bit 7 here and there, which the drivers must ignore).
    void start(const Screen& s, int stripWidth, unsigned seed = 1) {
        bootScreen(s.adapter, s.mode, 640, settings::MouseKind::two_buttons);
        ASSERT_EQ(screen_width(), s.width);
        ASSERT_EQ(screen_height(), s.height);
        screen = s;
        S = stripWidth;
        W = s.width;
        H = s.height;
        fillPassState(S);
        std::minstd_rand random(seed);
        strips.assign(static_cast<std::size_t>(W / S), std::vector<uint8_t>(static_cast<std::size_t>(S * H)));
        for (auto& strip : strips)
            for (auto& byte : strip) byte = static_cast<uint8_t>(random() & 0x8F);
    }

    // The stereogram the pass left on the screen, cut into strips as the driver got them.
    void stripsFromScreen() {
        const uint8_t* screenPixels = vga::pixels();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) pixel(x, y) = screenPixels[y * W + x] & 0x0F;
    }

    uint8_t& pixel(int x, int y) {
        return strips[static_cast<std::size_t>(x / S)][static_cast<std::size_t>(y * S + x % S)];
    }
    void fill(uint8_t value) {
        for (auto& strip : strips) std::fill(strip.begin(), strip.end(), value);
    }

    // The strips through the format on the stream; the open result.
    int drive(int format, int fusionDots, int scaleToFit, dos::File* stream) {
        return PassFixture::drive(format, fusionDots, scaleToFit, stream, strips);
    }
    // The bytes of a run written to a disk file.
    std::string print(int format, int fusionDots, int scaleToFit) { return runToFile(format, fusionDots, scaleToFit, strips); }

    // Video modes of the VGA: 0 = 320 x 200, 1 = 640 x 200, 4 = 640 x 350, 5 = 640 x 480;
    // mode 6 (720 x 348) on a Hercules card. Drive D: is the test's folder.
    void bootMode(int mode) { bootScreen(mode == 6 ? settings::Adapter::hercules : settings::Adapter::vga, mode); }

    // A file on a disk that is full from the start: drive E: is the host's /dev, and its
    // file FULL takes no byte. Null when the host has no such device.
    static dos::File* openOnFullDisk() {
        if (access("/dev/full", W_OK) != 0) return nullptr;
        settings::mutable_for_tests().drives[4] = "/dev";
        dos::init(program_file().c_str());
        return dos::fopen("E:\\FULL", "wb");
    }

    // A box (x1, y1)-(x2, y2) and a disc round (cx, cy) on the screen, each in a colour
    // of its own: two raised shapes of the picture a pass converts.
    static void boxAndDisc(int boxColour, int x1, int y1, int x2, int y2, int discColour, int cx, int cy, int rx,
                           int ry) {
        set_fill_color(boxColour);
        gfx::bar(x1, y1, x2, y2);
        set_colors(discColour, discColour, gfx::SOLID_LINE, gfx::NORM_WIDTH);
        gfx::fillellipse(cx, cy, rx, ry);
    }

    // A stream that takes no bytes: a file on drive D: open for reading only.
    dos::File* streamTakingNoBytes() {
        dir.write("OLD.OUT", "old");
        return dos::fopen("D:\\OLD.OUT", "rb");
    }

    // LPT1 is the host file lpt1.prn, and the configured port.
    void attachPrinter() {
        settings::mutable_for_tests().lpt[0] = dir.file("lpt1.prn");
        bios::start();
        serial::open_ports();
        config.port = 0;
    }

    // The picture cut into strips of the pass's width, as the driver receives them.
    static Strips stripsOf(const Picture& p) {
        const int s = stereoPass.stripWidth;
        Strips strips(static_cast<std::size_t>(p.width / s), std::vector<uint8_t>(static_cast<std::size_t>(s) * p.height));
        for (int k = 0; k < p.width / s; ++k)
            for (int r = 0; r < p.height; ++r)
                for (int c = 0; c < s; ++c)
                    strips[static_cast<std::size_t>(k)][static_cast<std::size_t>(r) * s + c] = p.at(k * s + c, r);
        return strips;
    }

    // Hands the picture to the open driver strip by strip, then finishes it.
    static void sendStrips(const Picture& p) {
        Strips cut = stripsOf(p);
        writeStrips(cut);
    }

    // The whole output of one format for the picture, written to a disk file.
    std::string runToFile(int format, int showFusionDots, int scaleToFit, const Picture& p) {
        Strips cut = stripsOf(p);
        return PassFixture::runToFile(format, showFusionDots, scaleToFit, cut);
    }

    static std::string readHost(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};
// The tests that build their picture themselves.
using DriverTest = PrinterTest;

// Where two byte streams part, for a failure message (not the whole streams).
inline std::string first_difference(const std::string& want, const std::string& got) {
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    if (i == want.size() && i == got.size()) return "the same";
    auto around = [i](const std::string& s) {
        std::string text;
        for (std::size_t j = i; j < s.size() && j < i + 12; ++j) text += printer_test::hex_byte(static_cast<uint8_t>(s[j])) + " ";
        return text.empty() ? std::string("(end)") : text;
    };
    return "lengths " + std::to_string(want.size()) + " and " + std::to_string(got.size()) + ", first difference at byte " +
           std::to_string(i) + ": want " + around(want) + "got " + around(got);
}

// Expects the bytes at `at` of `got` to be `want`.
#define EXPECT_BYTES_AT(got, at, want)                                              \
    do {                                                                            \
        const std::string wanted_ = (want);                                         \
        const std::string part_ = (got).substr(std::min<std::size_t>((at), (got).size()), wanted_.size()); \
        EXPECT_TRUE(part_ == wanted_) << first_difference(wanted_, part_);          \
    } while (0)
