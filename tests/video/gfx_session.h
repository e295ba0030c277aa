// Shared set-up of the graphics tests: the three drivers registered from the images
// the build tool writes, a mode started, and the screen read back from video memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vga/vga.h"
#include "video/gfx/driver_images.h"
#include "video/gfx/graphics.h"

namespace gfx_test {

inline void register_drivers() {
    static const std::vector<gfx::driver_images::NamedImage> images = gfx::driver_images::all();
    for (const auto& image : images) ASSERT_GT(gfx::registerfarbgidriver(image.bytes.data()), 0) << image.file_name;
}

// Starts a mode; the tests draw on its video memory.
inline void start(int driver, int mode) {
    register_drivers();
    int d = driver, m = mode;
    gfx::initgraph(&d, &m, "");
    ASSERT_EQ(gfx::graphresult(), gfx::grOk);
}

inline int width() { return vga::geometry().width; }
inline int height() { return vga::geometry().height; }

// A picture of the screen: one colour number per pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Picture() : w(width()), h(height()), px(static_cast<std::size_t>(w) * h, 0) {}
    uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = c;
    }
};

inline Picture screen() {
    Picture p;
    const uint8_t* src = vga::pixels();
    p.px.assign(src, src + p.px.size());
    return p;
}

// Compares the screen with the expected picture, naming the first few wrong pixels.
inline ::testing::AssertionResult screen_is(const Picture& expected) {
    const Picture got = screen();
    int wrong = 0;
    std::string where;
    for (int y = 0; y < got.h; ++y)
        for (int x = 0; x < got.w; ++x)
            if (got.at(x, y) != expected.at(x, y)) {
                if (++wrong <= 5)
                    where += " (" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(got.at(x, y)) +
                             " not " + std::to_string(expected.at(x, y));
            }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ;" << where;
}

inline std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A session on the VGA's 640 x 480 16-colour mode, closed after each test.
class Vga : public ::testing::Test {
protected:
    void SetUp() override { start(gfx::VGA, 2); }
    void TearDown() override { gfx::closegraph(); }
};

}  // namespace gfx_test
