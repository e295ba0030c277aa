// The library's own state, shared by its modules (not part of the public interface).
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga/vga.h"
#include "video/gfx/graphics.h"

namespace gfx::detail {

struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
};

struct ModeInfo {
    int adapter = 0, mode = 0;
    int width = 0, height = 0, colors = 0;
    vga::ColorHardware hardware = vga::ColorHardware::text;
    int palette_size = 0;
};

struct TextStyle {
    int font = DEFAULT_FONT, direction = HORIZ_DIR, size = 1;
    int horizontal = LEFT_TEXT, vertical = TOP_TEXT;
    int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;  // USER_CHAR_SIZE factors
};

struct State {
    bool active = false;
    ModeInfo mode;
    Rect viewport;  // screen coordinates
    bool clip = true;
    int color = 0, write_mode = COPY_PUT;
    int line_style = SOLID_LINE, thickness = NORM_WIDTH;
    uint16_t line_pattern = 0xFFFF;  // bit 15 is the first pixel of a line
    int fill_style = SOLID_FILL, fill_color = 0;
    std::array<uint8_t, 8> fill_pattern{};  // rows of the pattern in use; bit 7 = left
    std::array<uint8_t, 8> user_pattern{};  // the last one given to setfillpattern
    TextStyle text;
    int cp_x = 0, cp_y = 0;  // viewport coordinates
    void* work = nullptr;    // the 4096-byte work block
    int result = grOk;
};

constexpr std::size_t work_size = 4096;

State& state();

// Records an operation's error for graphresult(), which reports the latest one.
void report(int code);

// True while a graphics mode is set; otherwise reports grNoInitGraph.
bool ready();

// Where drawing may land, in screen coordinates: the viewport when clipping is on,
// always cut to the screen.
Rect clip_rect();

inline int max_color() { return state().mode.colors - 1; }

// Sets the default palette of the current mode (palette.cpp).
void reset_palette();

}  // namespace gfx::detail
