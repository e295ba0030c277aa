// Drawing speed of the graphics library on the 640 x 480 16-colour screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "video/gfx/driver_images.h"
#include "video/gfx/graphics.h"
#include "video/gfx/hershey.h"

namespace {

// The driver image is static, so it is built on the first call only and its bytes stay in place
// for later ones; the mode is set anew on each call.
void start_vga() {
    static const std::vector<uint8_t> driver = gfx::driver_images::egavga();
    gfx::registerfarbgidriver(driver.data());
    int d = gfx::VGA, m = 2;
    gfx::initgraph(&d, &m, "");
}

// A 9-point chamfered rectangle like a dialog's, or an irregular star of `n` points
// around the middle of the screen.
std::vector<int> polygon(int n) {
    // Eight corners with the first repeated to close the outline: cx = 400 / 16 = 25 and cy = 300
    // / 16 = 18, inside x 120 to 519 and y 90 to 389.
    if (n == 9) {
        const int x = 120, y = 90, w = 400, h = 300, cx = w / 16, cy = h / 16, r = x + w - 1, b = y + h - 1;
        return {x, y + cy, x, b - cy, x + cx, b, r - cx, b, r, b - cy, r, y + cy, r - cx, y, x + cx, y, x, y + cy};
    }
    std::vector<int> xy;
    for (int i = 0; i < n; ++i) {
        // Odd points reach out 190 to 270 and even ones 80 to 160, so the edges zigzag. With n =
        // 200, point 151 has radius 269 and y = -28, above the top row.
        const double a = 2 * M_PI * i / n, radius = (i % 2 ? 230.0 : 120.0) + 40.0 * std::sin(7.0 * a);
        xy.push_back(320 + static_cast<int>(radius * std::cos(a)));
        xy.push_back(240 + static_cast<int>(radius * std::sin(a)));
    }
    return xy;
}

void BM_FillPoly(benchmark::State& state) {
    start_vga();
    const auto xy = polygon(static_cast<int>(state.range(0)));
    gfx::setfillstyle(gfx::SOLID_FILL, 7);
    // The list holds x and y in turn, so the point count is half its size.
    for (auto _ : state) gfx::fillpoly(static_cast<int>(xy.size() / 2), xy.data());
    gfx::closegraph();
}
BENCHMARK(BM_FillPoly)->Arg(9)->Arg(200);

void BM_FillEllipse(benchmark::State& state) {
    start_vga();
    gfx::setfillstyle(gfx::SOLID_FILL, 5);
    for (auto _ : state) gfx::fillellipse(320, 240, 200, 150);
    gfx::closegraph();
}
BENCHMARK(BM_FillEllipse);

void BM_StrokedText(benchmark::State& state) {
    start_vga();
    std::ifstream in("/usr/share/hershey-fonts/rowmant.jhf");
    auto glyphs = gfx::hershey::read_jhf(in);
    if (!glyphs) {
        state.SkipWithError("no Hershey triplex font");
        return;
    }
    static const std::vector<uint8_t> font = gfx::hershey::make_font("TRIP", *glyphs);
    gfx::registerfarbgifont(font.data());
    gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
    // USER_CHAR_SIZE makes these ratios count: 26 / 8 is 3.25 times the font's own width and
    // height.
    gfx::setusercharsize(26, 8, 26, 8);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
    for (auto _ : state) gfx::outtextxy(20, 240, "Tessarix Workshop");
    gfx::closegraph();
}
BENCHMARK(BM_StrokedText);

}  // namespace
