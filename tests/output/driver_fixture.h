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

#include "platform/serial/serial.h"
#include "tests/output/pass_fixture.h"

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

class DriverTest : public PassFixture {
protected:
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
        Strips strips = stripsOf(p);
        writeStrips(strips);
    }

    // The whole output of one format for the picture, written to a disk file.
    std::string runToFile(int format, int showFusionDots, int scaleToFit, const Picture& p) {
        Strips strips = stripsOf(p);
        return PassFixture::runToFile(format, showFusionDots, scaleToFit, strips);
    }

    static std::string readHost(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};
