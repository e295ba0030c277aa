/*
 * Holds the picture of the virtual PC: one byte per pixel, the palette and DAC tables that colour
 * it, and a separate 80 x 25 text screen with its cursor. set_mode must run before the inline
 * pixel functions, since it gives them their frame pointer and row width. The setters for colours,
 * text and cursor raise the generation count themselves; code that stores pixels through put_pixel
 * or pixels() has to call touch() for the change to be noticed.
 */
#include "platform/vga/vga.h"

#include <algorithm>
#include <cstring>

namespace vga {

namespace detail {
// Null until the first set_mode; get_pixel and put_pixel use it without a check.
uint8_t* frame = nullptr;
int frame_width = 0;
}  // namespace detail

namespace {

// Sized for the largest mode. Rows are packed at the current mode's width, not at max_width, so in
// a 320-wide mode pixel (0, 1) is byte 320.
uint8_t video_memory[max_width * max_height];
Geometry current;
std::array<uint8_t, 17> palette_regs{};  // 16 palette registers and the overscan register
std::array<std::array<uint8_t, 3>, 256> dac_regs{};
// Unsigned, so it wraps to 0 in the end; compare it for a difference, not for greater or less.
uint32_t generation_count = 1;
uint32_t mode_switch_count = 0;

uint8_t text_screen[text_rows][text_columns];
// The column may rest at 80, one past the last cell, after a full row; text_write wraps when the
// next character comes.
int cursor_row = 0, cursor_column = 0;

// The standard 16-colour palette: each entry a 6-bit rgbRGB colour.
constexpr uint8_t ega_default_palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
// CGA palette 1 at high intensity: background, light cyan, light magenta, white.
constexpr uint8_t cga4_default_palette[4] = {0, 0x3B, 0x3D, 0x3F};

// An EGA colour: bits 0-2 give blue, green, red at two thirds, bits 3-5 add one third.
uint32_t ega_rgb(uint8_t v) {
    // Value 20 has bits 2 and 4 set: red gets 0xAA, green 0x55, blue nothing, which is 0xAA5500,
    // the palette's brown.
    auto component = [v](int primary, int secondary) -> uint32_t {
        return ((v >> primary) & 1 ? 0xAAu : 0u) + ((v >> secondary) & 1 ? 0x55u : 0u);
    };
    return (component(2, 5) << 16) | (component(1, 4) << 8) | component(0, 3);
}

uint32_t dac_rgb(const std::array<uint8_t, 3>& c) {
    // Repeating the top two bits at the bottom stretches 0..63 over the full 0..255: 63 gives 255
    // and 42 gives 170 (0xAA). The EGA colours therefore survive the trip through the DAC exactly.
    auto eight = [](uint8_t six) -> uint32_t { return static_cast<uint32_t>(((six & 63) << 2) | ((six & 63) >> 4)); };
    return (eight(c[0]) << 16) | (eight(c[1]) << 8) | eight(c[2]);
}

void reset_colours(ColorHardware hw) {
    palette_regs.fill(0);
    switch (hw) {
    case ColorHardware::cga4: std::copy(std::begin(cga4_default_palette), std::end(cga4_default_palette), palette_regs.begin()); break;
    case ColorHardware::cga2:
    case ColorHardware::hercules: palette_regs[1] = 0x3F; break;
    default: std::copy(std::begin(ega_default_palette), std::end(ega_default_palette), palette_regs.begin()); break;
    }
    // Entries 64 to 255 stay black until set_dac fills them.
    for (auto& entry : dac_regs) entry = {0, 0, 0};
    // The DAC starts with the 64 EGA colours, so palette values mean the same on both.
    for (int i = 0; i < 64; ++i) {
        uint32_t rgb = ega_rgb(static_cast<uint8_t>(i));
        dac_regs[static_cast<std::size_t>(i)] = {static_cast<uint8_t>((rgb >> 16) >> 2), static_cast<uint8_t>(((rgb >> 8) & 0xFF) >> 2),
                                                 static_cast<uint8_t>((rgb & 0xFF) >> 2)};
    }
}

void scroll_text() {
    // The regions overlap, hence memmove. The top row is lost and the bottom one is blanked.
    std::memmove(text_screen[0], text_screen[1], sizeof text_screen - sizeof text_screen[0]);
    std::memset(text_screen[text_rows - 1], ' ', text_columns);
}

}  // namespace

// Clamping the size keeps width times height within video_memory. The text screen is not touched,
// so its content outlasts a change to graphics.
void set_mode(const Geometry& g) {
    current = g;
    current.width = std::clamp(g.width, 0, max_width);
    current.height = std::clamp(g.height, 0, max_height);
    detail::frame = video_memory;
    detail::frame_width = current.width;
    std::memset(video_memory, 0, sizeof video_memory);
    reset_colours(g.hardware);
    ++mode_switch_count;
    touch();
}

void set_text_mode() {
    // A zero size leaves no pixels to show. The change still goes through set_mode, so it counts
    // as a mode switch and resets the colours.
    Geometry text;
    text.width = 0;
    text.height = 0;
    text.hardware = ColorHardware::text;
    text.bios_mode = 3;
    set_mode(text);
    text_clear();
}

const Geometry& geometry() { return current; }
bool in_graphics() { return current.hardware != ColorHardware::text; }
uint32_t mode_switches() { return mode_switch_count; }
uint8_t* pixels() { return video_memory; }

uint8_t palette_register(int index) { return palette_regs[static_cast<std::size_t>(index & 0x0F)]; }
// The index wraps to 0..15 and the value is cut to six bits, so on VGA a palette register reaches
// DAC entries 0 to 63.
void set_palette_register(int index, uint8_t value) {
    palette_regs[static_cast<std::size_t>(index & 0x0F)] = value & 0x3F;
    touch();
}
std::array<uint8_t, 3> dac(int index) { return dac_regs[static_cast<std::size_t>(index & 0xFF)]; }
void set_dac(int index, uint8_t r, uint8_t g, uint8_t b) {
    dac_regs[static_cast<std::size_t>(index & 0xFF)] = {static_cast<uint8_t>(r & 63), static_cast<uint8_t>(g & 63),
                                                       static_cast<uint8_t>(b & 63)};
    touch();
}

uint32_t rgb_of(uint8_t color) {
    // At least 1, because text mode has 0 colours and the remainder below would divide by zero. In
    // a four-colour mode number 5 shows as number 1.
    int colours = std::max(current.colors, 1);
    uint8_t reg = palette_regs[static_cast<std::size_t>(color % colours) & 0x0F];
    switch (current.hardware) {
    // Two steps on VGA: the palette register picks the DAC entry, so changing either one recolours
    // pixels already drawn.
    case ColorHardware::vga: return dac_rgb(dac_regs[reg]);
    case ColorHardware::text: return 0xAAAAAA;
    default: return ega_rgb(reg);
    }
}

uint32_t generation() { return generation_count; }
void touch() { ++generation_count; }

// ----- text screen -------------------------------------------------------------------

void text_clear() {
    std::memset(text_screen, ' ', sizeof text_screen);
    cursor_row = cursor_column = 0;
    touch();
}

void text_write(const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<uint8_t>(bytes[i]);
        switch (c) {
        case '\n':  // the C library's text mode writes CR LF for a newline
            cursor_column = 0;
            ++cursor_row;
            break;
        case '\r': cursor_column = 0; break;
        case '\b':
            // Steps back without erasing, and never onto the row above.
            if (cursor_column > 0) --cursor_column;
            break;
        // Goes to the next multiple of 8, from column 5 to 8, and leaves the cells passed over as
        // they were. The limit matters at column 80, which would otherwise become 88.
        case '\t': cursor_column = std::min(text_columns, (cursor_column / 8 + 1) * 8); break;
        case '\a': break;
        default:
            // The wrap is put off until a character needs the room, so 80 characters and a newline
            // move down one row, not two.
            if (cursor_column >= text_columns) {
                cursor_column = 0;
                ++cursor_row;
            }
            // Has to come before the store, or a wrap from the last row would write past the
            // screen.
            if (cursor_row >= text_rows) {
                scroll_text();
                cursor_row = text_rows - 1;
            }
            text_screen[cursor_row][cursor_column++] = c;
            break;
        }
        // Catches a newline on the bottom row, leaving the cursor within the screen for the next
        // call.
        if (cursor_row >= text_rows) {
            scroll_text();
            cursor_row = text_rows - 1;
        }
    }
    touch();
}

uint8_t text_char(int row, int column) {
    // Places outside the screen read as blank, so callers may probe beyond its edges.
    if (row < 0 || row >= text_rows || column < 0 || column >= text_columns) return ' ';
    return text_screen[row][column];
}
int text_cursor_row() { return cursor_row; }
int text_cursor_column() { return cursor_column; }
void text_set_cursor(int row, int column) {
    // Unlike text_write, this keeps the column at 79 or below.
    cursor_row = std::clamp(row, 0, text_rows - 1);
    cursor_column = std::clamp(column, 0, text_columns - 1);
    touch();
}
bool text_has_content() {
    for (const auto& row : text_screen)
        for (uint8_t c : row)
            if (c != ' ') return true;
    return false;
}

namespace {
// The text screen starts blank, as the PC's does at power-on.
[[maybe_unused]] const bool text_screen_cleared = (std::memset(text_screen, ' ', sizeof text_screen), true);
}  // namespace

}  // namespace vga
