// What a host with a screen of its own (the window, the browser page) shows beyond video
// memory: the mouse pointer in graphics, the PC's blinking underline cursor in text
// mode. The host draws its picture again when this changes; snapshots show neither.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/screen_image.h"

namespace host {

struct Shown {
    uint32_t generation = 0;
    bool pointer = false;
    int x = 0, y = 0, hot_x = 0, hot_y = 0;
    std::array<uint16_t, 32> masks{};
    int cursor_row = -1, cursor_column = -1;
    bool cursor_on = false;
    bool operator==(const Shown&) const = default;
};

// What is shown at `now_ms` of the host's clock (the cursor's blink phase).
Shown what_is_shown(uint64_t now_ms);

// The blinking cursor of `s` drawn on the text screen's image.
void draw_text_cursor(ScreenImage& image, const Shown& s);

}  // namespace host
