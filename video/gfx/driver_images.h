// The three graphics drivers the program carries, as images in the driver format. The
// build tool writes them to files; the tests register them directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "video/gfx/driver_format.h"

namespace gfx::driver_images {

namespace detail {

using driver_format::Hardware;
using driver_format::ModeRow;

// adapter, mode, width, height, colours, hardware, BIOS mode
inline const std::vector<ModeRow>& cga_rows() {
    static const std::vector<ModeRow> rows = {
        {1, 0, 320, 200, 4, Hardware::cga4, 4}, {1, 1, 320, 200, 4, Hardware::cga4, 4},
        {1, 2, 320, 200, 4, Hardware::cga4, 4}, {1, 3, 320, 200, 4, Hardware::cga4, 4},
        {1, 4, 640, 200, 2, Hardware::cga2, 6},  //
        {2, 0, 320, 200, 4, Hardware::cga4, 4}, {2, 1, 320, 200, 4, Hardware::cga4, 4},
        {2, 2, 320, 200, 4, Hardware::cga4, 4}, {2, 3, 320, 200, 4, Hardware::cga4, 4},
        {2, 4, 640, 200, 2, Hardware::cga2, 6},
    };
    return rows;
}

// The monochrome EGA also runs the colour EGA's modes: the program asks for them there.
inline const std::vector<ModeRow>& egavga_rows() {
    static const std::vector<ModeRow> rows = {
        {3, 0, 640, 200, 16, Hardware::ega, 0x0E}, {3, 1, 640, 350, 16, Hardware::ega, 0x10},
        {4, 0, 640, 200, 16, Hardware::ega, 0x0E}, {4, 1, 640, 350, 4, Hardware::ega, 0x10},
        {5, 0, 640, 200, 16, Hardware::ega, 0x0E}, {5, 1, 640, 350, 16, Hardware::ega, 0x10},
        {5, 3, 640, 350, 2, Hardware::ega, 0x0F},  //
        {9, 0, 640, 200, 16, Hardware::vga, 0x0E}, {9, 1, 640, 350, 16, Hardware::vga, 0x10},
        {9, 2, 640, 480, 16, Hardware::vga, 0x12},
    };
    return rows;
}

inline const std::vector<ModeRow>& herc_rows() {
    static const std::vector<ModeRow> rows = {{7, 0, 720, 348, 2, Hardware::hercules, -1}};
    return rows;
}

}  // namespace detail

inline std::vector<uint8_t> cga() { return driver_format::encode({"CGA", {1, 2}, detail::cga_rows()}); }
inline std::vector<uint8_t> egavga() { return driver_format::encode({"EGAVGA", {3, 4, 5, 9}, detail::egavga_rows()}); }
inline std::vector<uint8_t> herc() { return driver_format::encode({"HERC", {7}, detail::herc_rows()}); }

struct NamedImage {
    std::string file_name;
    std::vector<uint8_t> bytes;
};

// In the order of their driver numbers (1, 2, 3).
inline std::vector<NamedImage> all() { return {{"cga.drv", cga()}, {"egavga.drv", egavga()}, {"herc.drv", herc()}}; }

}  // namespace gfx::driver_images
