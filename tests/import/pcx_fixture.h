// The import on the in-process virtual PC, with a drive D: of the test's own pictures.
#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config.h"
#include "import/pcx_import.h"
#include "platform/vga/vga.h"
#include "tests/import/pcx_builder.h"
#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"
#include "tests/ui/toolkit_fixture.h"

namespace pcx_test {

// The sixteen standard colours of EGA and VGA modes as a monitor shows them.
constexpr std::array<uint32_t, 16> standard_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

inline uint32_t paletteColour(const std::array<uint8_t, 48>& p, int i) {
    return static_cast<uint32_t>(p[3 * i] << 16 | p[3 * i + 1] << 8 | p[3 * i + 2]);
}

// The colour numbers on a snapshot in the standard colours.
inline std::vector<int> numbersOf(const PngImage& image) {
    std::map<uint32_t, int> number;
    for (int i = 0; i < 16; ++i) number[standard_colours[static_cast<std::size_t>(i)]] = i;
    std::vector<int> out;
    for (uint32_t rgb : image.rgb) out.push_back(number.count(rgb) ? number[rgb] : -1);
    return out;
}

inline Machine machine(settings::Adapter adapter, int mode) {
    Machine m;
    m.adapter = adapter;
    m.mode = mode;
    m.mouse = settings::MouseKind::none;  // no pointer on the snapshots
    return m;
}

class PcxTest : public Toolkit {
protected:
    TempDir pictures;  // drive D:

    void start(const Machine& m) {
        // The video layer's blocks go back to the heap they came from before a new heap
        // replaces it, so that a second start finds the heap sound.
        closePcxFile();
        close_video();
        boot(m);
        settings::mutable_for_tests().drives[3] = pictures.path();
        dos::init(program_file().c_str());
        programPath = dos::program_argv0().c_str();
        config.outputFormat = 0;
        config.toPrinter = 0;
        config.fusionDots = 0;
        config.monochrome = 0;
        config.interocular = 1;
    }

    // The picture as a file on D:, and its DOS name.
    std::string put(const std::string& name, const Bytes& file) const {
        pictures.write(name, asString(file));
        return "D:\\" + name;
    }

    static std::vector<uint8_t> screen() {
        const vga::Geometry& g = vga::geometry();
        return std::vector<uint8_t>(vga::pixels(), vga::pixels() + g.width * g.height);
    }
    static bool screenIsBlank() {
        for (uint8_t c : screen())
            if (c) return false;
        return true;
    }

    // The next message or question is photographed and closed with `closeKeys`.
    void photographNext(const std::string& name, const std::string& closeKeys = "key Enter\n") {
        script("snap " + dir.file(name) + "\n" + closeKeys);
    }
    bool photoShows(const std::string& name, const std::string& text) const {
        const std::optional<PngImage> image = read_png(dir.file(name));
        return image && screen_text::shows(*image, text);
    }
    bool photoTaken(const std::string& name) const { return read_png(dir.file(name)).has_value(); }

    // Opens and loads; the result of loadPcxPicture, or 0 when the file did not open.
    static int load(const std::string& name, int* driver = nullptr, int* mode = nullptr) {
        int d = 0, m = 0;
        const int opened = openPcxFile(name.c_str());
        const int loaded = opened ? loadPcxPicture(&d, &m) : 0;
        if (driver) *driver = d;
        if (mode) *mode = m;
        return loaded;
    }
};

}  // namespace pcx_test
