// Video memory and colour hardware of the virtual PC. The screen is one byte per pixel
// holding the colour number; the colour each number shows comes from the adapter's
// colour hardware (CGA palette, EGA palette registers, VGA palette registers + DAC,
// Hercules on/off), turned into RGB only when the host shows a frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vga {

// How colour numbers become light.
enum class ColorHardware {
    text,      // no graphics mode: the host shows its 80 x 25 text screen
    cga4,      // 320 x 200 four colours, palette 1 (black/background, cyan, magenta, white)
    cga2,      // 640 x 200 two colours (black, white)
    ega,       // palette registers hold 6-bit rgbRGB colours
    vga,       // palette registers index the 256-entry DAC of 6-bit components
    hercules,  // 720 x 348, pixel on or off
};

struct Geometry {
    int width = 0, height = 0;
    int colors = 0;  // number of colour numbers the mode stores (2, 4 or 16)
    ColorHardware hardware = ColorHardware::text;
    int bios_mode = 3;  // BIOS video mode byte (0040h:0049h); -1 stands for Hercules graphics
};

constexpr int max_width = 720;
constexpr int max_height = 480;

void set_mode(const Geometry& g);  // clears video memory, sets default palette/DAC
void set_text_mode();
const Geometry& geometry();
bool in_graphics();
uint32_t mode_switches();  // counts set_mode calls, the same mode again included

uint8_t* pixels();  // width × height bytes, row after row
inline uint8_t get_pixel(int x, int y);
inline void put_pixel(int x, int y, uint8_t c);

// EGA/VGA attribute controller palette registers (16) and the overscan colour.
uint8_t palette_register(int index);
void set_palette_register(int index, uint8_t value);
// VGA DAC: 256 entries of three 6-bit components.
std::array<uint8_t, 3> dac(int index);
void set_dac(int index, uint8_t r, uint8_t g, uint8_t b);

// The colour a colour number shows now, as 0xRRGGBB.
uint32_t rgb_of(uint8_t color);

// Bumped whenever video memory or colours change, so the host knows to redraw.
uint32_t generation();
void touch();

// --- inline pixel access -------------------------------------------------------
namespace detail { extern uint8_t* frame; extern int frame_width; }
inline uint8_t get_pixel(int x, int y) { return detail::frame[y * detail::frame_width + x]; }
inline void put_pixel(int x, int y, uint8_t c) { detail::frame[y * detail::frame_width + x] = c; }

}  // namespace vga

// --- the 80 x 25 text screen --------------------------------------------------------
// What the program writes to standard output while no graphics mode is set also lands
// here (the host shows it in its window and in text-mode snapshots).
namespace vga {
constexpr int text_columns = 80;
constexpr int text_rows = 25;
void text_write(const char* bytes, std::size_t n);  // handles CR, LF, BS, scrolling
void text_clear();
uint8_t text_char(int row, int column);
int text_cursor_row();
int text_cursor_column();
void text_set_cursor(int row, int column);
bool text_has_content();  // anything but blanks on the text screen
}  // namespace vga
