// A printer driver run without the pass: a virtual PC in a video mode, the pass's state
// filled in by hand (strip width, fusion-dot geometry and pattern), fixed strips built
// here, and the driver reached through the format table, its output on drive D:.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/output/dot_matrix_decoder.h"
#include "tests/output/pass_fixture.h"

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
};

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
