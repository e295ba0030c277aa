// The screen as the monitor shows it, in RGB: the graphics mode at its own resolution
// with the current colours and the mouse pointer over it when it is visible, or the
// 80 x 25 text screen while no graphics mode is set. Both hosts show this image, so a
// window and a snapshot always agree.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct ScreenImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
};

ScreenImage compose_screen();

// The text screen alone: 640 x 400, light grey characters on black.
constexpr int text_screen_width = 640, text_screen_height = 400;
void render_text_screen(ScreenImage& out);

}  // namespace host
