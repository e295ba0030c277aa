// A printer driver run without the pass: a virtual PC in a video mode, the pass's state
// filled in by hand (strip width, fusion-dot geometry and pattern), fixed strips built
// here, and the driver reached through the format table, its output on drive D:.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "output/formats.h"
#include "tests/output/dot_matrix_decoder.h"
#include "output/output_driver.h"
#include "video/pointer.h"
#include "tests/ui/toolkit_fixture.h"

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

// Where the fusion dots lie: worked out here from their definition, for the pass is not
// part of these tests.
struct Fusion {
    int width, length, strip, column;
};
inline Fusion fusion_for(int screenWidth, int screenHeight, int stripWidth) {
    Fusion f{};
    f.width = screenWidth >= 640 ? 16 : 8;
    f.length = screenHeight / 30 * 2;
    const int strips = screenWidth / stripWidth;
    if (strips % 2) {
        f.column = 0;
        f.strip = screenWidth / (2 * stripWidth);
    } else {
        f.column = (stripWidth - f.width) / 16 * 8;
        f.strip = screenWidth / (2 * stripWidth) - 1;
    }
    return f;
}

class PrinterTest : public Toolkit {
public:
    Screen screen{};
    int S = 0, H = 0, W = 0;
    Fusion fusion{};
    std::vector<std::vector<uint8_t>> strips;  // S x H bytes each, rows from the top
    std::vector<std::vector<uint8_t>> fusionColumns;
    std::vector<uint8_t*> fusionRefs;
    static inline std::vector<std::pair<int, int>> progress;  // (strip, percent) marks

    // The video mode of the screen, D: on the test folder, the pass's state for strips
    // of width S, and random strips (colour numbers with the generator's link mark in
    // bit 7 here and there, which the drivers must ignore).
    void start(const Screen& s, int stripWidth, unsigned seed = 1) {
        Machine m;
        m.adapter = s.adapter;
        m.mode = s.mode;
        boot(m);
        ASSERT_EQ(screen_width(), s.width);
        ASSERT_EQ(screen_height(), s.height);
        settings::mutable_for_tests().drives[3] = dir.path();
        dos::init(program_file().c_str());
        screen = s;
        S = stripWidth;
        W = s.width;
        H = s.height;
        fusion = fusion_for(W, H, S);
        // Each column of the pattern in a block of its own: a driver must go through the
        // references.
        fusionColumns.assign(static_cast<std::size_t>(fusion.width), std::vector<uint8_t>(static_cast<std::size_t>(fusion.length), 0));
        fusionRefs.clear();
        for (auto& column : fusionColumns) {
            for (int i = fusion.length / 2; i < fusion.length; ++i) column[static_cast<std::size_t>(i)] = 255;
            fusionRefs.push_back(column.data());
        }
        StereoPass& pass = stereoPass;
        pass = StereoPass{};
        pass.stripWidth = static_cast<uint16_t>(S);
        pass.regionWidth = static_cast<uint16_t>(W);
        pass.regionHeight = static_cast<uint16_t>(H);
        pass.fusionWidth = static_cast<uint16_t>(fusion.width);
        pass.fusionLength = static_cast<uint16_t>(fusion.length);
        pass.fusionStrip = static_cast<uint16_t>(fusion.strip);
        pass.fusionColumn = static_cast<uint16_t>(fusion.column);
        pass.fusionPattern = fusionRefs.data();
        pass.showStripProgress = [](int strip, int percent) { progress.emplace_back(strip, percent); };
        progress.clear();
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

    // Opens the format on the stream, hands over every strip, finishes: as the pass does
    // it, with the mouse pointer hidden. The open result.
    int drive(int format, int fusionDots, int scaleToFit, dos::File* stream) {
        const OpenOperation open = outputFormats[static_cast<std::size_t>(format)].open;
        if (!open) return -1;
        mouse_hide();
        const int opened = open(stream, format, fusionDots, scaleToFit);
        if (opened) {
            for (std::size_t k = 0; k < strips.size(); ++k) {
                stereoPass.stripIndex = static_cast<uint16_t>(k);
                stereoPass.writeStrip(strips[k].data());
            }
            stereoPass.finish();
        }
        mouse_show();
        return opened;
    }

    // The bytes of a run written to a disk file.
    std::string print(int format, int fusionDots, int scaleToFit) {
        dos::File* f = dos::fopen("D:\\OUT.PRN", "wb");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        EXPECT_EQ(drive(format, fusionDots, scaleToFit, f), 1);
        EXPECT_EQ(stereoPass.errorStatus(), 0);
        return dir.read("OUT.PRN");
    }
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
