// Driver tests on the in-process virtual PC: a video mode for the picture size, the
// pass's shared state filled in by the pass's rules, strips cut from a picture built in
// the test, and what a driver's open, strip and finish operations wrote to a file on a
// temporary drive D: (or to LPT1, which is itself a host file).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/formats.h"
#include "output/output_driver.h"
#include "platform/serial/serial.h"
#include "tests/ui/toolkit_fixture.h"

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

// Where the pass puts the fusion dots: 16 dots wide on screens of 640 pixels and more,
// else 8; a band of 2 x (height / 30) rows; with an odd number of strips the dots start
// the middle strip and the next, with an even number they sit in the two strips around
// the middle at ((S - width) / 16) x 8.
struct Fusion {
    int width, length, strip, column;
};
inline Fusion fusionFor(int w, int h, int s) {
    Fusion f{};
    f.width = w >= 640 ? 16 : 8;
    f.length = h / 30 * 2;
    if (w / s % 2) {
        f.column = 0;
        f.strip = w / (2 * s);
    } else {
        f.column = (s - f.width) / 16 * 8;
        f.strip = w / (2 * s) - 1;
    }
    return f;
}

// Every strip's progress mark.
inline std::vector<std::pair<int, int>> progressMarks;
inline void recordProgress(int strip, int percent) { progressMarks.emplace_back(strip, percent); }

class DriverTest : public Toolkit {
protected:
    std::vector<uint8_t> patternBytes;
    std::vector<uint8_t*> patternColumns;
    Fusion fusion{};

    // Video modes of the VGA: 0 = 320 x 200, 1 = 640 x 200, 4 = 640 x 350, 5 = 640 x 480;
    // mode 6 (720 x 348) on a Hercules card. Drive D: is the test's folder.
    void bootMode(int mode) {
        Machine m;
        m.mode = mode;
        m.mouse = settings::MouseKind::none;
        if (mode == 6) m.adapter = settings::Adapter::hercules;
        boot(m);
        settings::mutable_for_tests().drives[3] = dir.path();
        dos::init(program_file().c_str());
    }

    // A file on a disk that is full from the start: drive E: is the host's /dev, and its
    // file FULL takes no byte. Null when the host has no such device.
    static dos::File* openOnFullDisk() {
        if (access("/dev/full", W_OK) != 0) return nullptr;
        settings::mutable_for_tests().drives[4] = "/dev";
        dos::init(program_file().c_str());
        return dos::fopen("E:\\FULL", "wb");
    }

    // LPT1 is the host file lpt1.prn, and the configured port.
    void attachPrinter() {
        settings::mutable_for_tests().lpt[0] = dir.file("lpt1.prn");
        bios::start();
        serial::open_ports();
        config.port = 0;
    }

    // The pass's state for strips of width s on the current screen, as the pass sets it
    // before it opens a driver.
    void preparePass(int s) {
        StereoPass& pass = stereoPass;
        pass = StereoPass{};
        pass.stripWidth = static_cast<uint16_t>(s);
        pass.regionWidth = static_cast<uint16_t>(screen_width());
        pass.regionHeight = static_cast<uint16_t>(screen_height());
        fusion = fusionFor(screen_width(), screen_height(), s);
        pass.fusionWidth = static_cast<uint16_t>(fusion.width);
        pass.fusionLength = static_cast<uint16_t>(fusion.length);
        pass.fusionStrip = static_cast<uint16_t>(fusion.strip);
        pass.fusionColumn = static_cast<uint16_t>(fusion.column);
        // Each column of the pattern: the first half 0 (the gap), the rest 255 (the dot).
        patternBytes.assign(static_cast<std::size_t>(fusion.width) * fusion.length, 0);
        patternColumns.clear();
        for (int c = 0; c < fusion.width; ++c) {
            uint8_t* column = patternBytes.data() + static_cast<std::size_t>(c) * fusion.length;
            for (int i = fusion.length / 2; i < fusion.length; ++i) column[i] = 255;
            patternColumns.push_back(column);
        }
        pass.fusionPattern = patternColumns.data();
        pass.showStripProgress = recordProgress;
        progressMarks.clear();
    }

    // Hands the picture to the open driver strip by strip, then finishes it.
    static void sendStrips(const Picture& p) {
        const int s = stereoPass.stripWidth;
        std::vector<uint8_t> strip(static_cast<std::size_t>(s) * p.height);
        for (int k = 0; k < p.width / s; ++k) {
            for (int r = 0; r < p.height; ++r)
                for (int c = 0; c < s; ++c) strip[static_cast<std::size_t>(r) * s + c] = p.at(k * s + c, r);
            stereoPass.stripIndex = static_cast<uint16_t>(k);
            stereoPass.writeStrip(strip.data());
        }
        stereoPass.finish();
    }

    // The whole output of one format for the picture, written to a disk file.
    std::string runToFile(int format, int showFusionDots, int scaleToFit, const Picture& p) {
        dos::File* f = dos::fopen("D:\\OUT.PRN", "wb");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        const int opened = outputFormats[static_cast<std::size_t>(format)].open(f, format, showFusionDots, scaleToFit);
        EXPECT_EQ(opened, 1);
        if (!opened) return {};
        sendStrips(p);
        EXPECT_EQ(stereoPass.errorStatus(), 0);
        return hostFile("D:\\OUT.PRN");
    }

    static std::string hostFile(const char* dosPath) {
        const std::optional<std::string> host = dos::host_path(dosPath);
        if (!host) return {};
        return readHost(*host);
    }
    static std::string readHost(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};
