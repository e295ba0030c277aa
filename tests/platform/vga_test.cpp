/*
 * Checks the colours the emulated display shows and the way its text screen places characters. A
 * colour number goes through a palette register, and on VGA from there through a DAC entry, to
 * become the value rgb_of() returns. The display state is shared by all tests, so each one first
 * sets a mode, which also brings back the default colours or an empty screen.
 */
#include "platform/vga/vga.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ----- colours ------------------------------------------------------------------------

TEST(VgaColours, EachAdapterTurnsColourNumbersIntoLight) {
    // The expected value is written 0xRRGGBB.
    struct Case {
        const char* what;
        vga::Geometry mode;
        uint8_t colour;
        uint32_t rgb;
    };
    const Case cases[] = {
        // Default 16-colour palette: 6 is brown (palette value 20, rgbRGB 010100), 8 dark grey.
        {"EGA colour 6", {640, 350, 16, vga::ColorHardware::ega, 0x10}, 6, 0xAA5500},
        {"EGA colour 8", {640, 350, 16, vga::ColorHardware::ega, 0x10}, 8, 0x555555},
        {"EGA colour 15", {640, 350, 16, vga::ColorHardware::ega, 0x10}, 15, 0xFFFFFF},
        {"VGA colour 1", {640, 480, 16, vga::ColorHardware::vga, 0x12}, 1, 0x0000AA},
        {"VGA colour 14", {640, 480, 16, vga::ColorHardware::vga, 0x12}, 14, 0xFFFF55},
        {"CGA four colours, 2", {320, 200, 4, vga::ColorHardware::cga4, 4}, 2, 0xFF55FF},
        {"CGA two colours, 1", {640, 200, 2, vga::ColorHardware::cga2, 6}, 1, 0xFFFFFF},
        {"CGA two colours, 0", {640, 200, 2, vga::ColorHardware::cga2, 6}, 0, 0x000000},
        {"Hercules on", {720, 348, 2, vga::ColorHardware::hercules, -1}, 1, 0xFFFFFF},
        {"Hercules off", {720, 348, 2, vga::ColorHardware::hercules, -1}, 0, 0x000000},
    };
    for (const auto& c : cases) {
        vga::set_mode(c.mode);
        EXPECT_EQ(vga::rgb_of(c.colour), c.rgb) << c.what;
    }
}

TEST(VgaColours, PaletteRegistersAndTheDac) {
    vga::set_mode({640, 350, 16, vga::ColorHardware::ega, 0x10});
    vga::set_palette_register(3, 0x24);  // 100100: red at one third, red at two thirds
    EXPECT_EQ(vga::palette_register(3), 0x24);
    EXPECT_EQ(vga::rgb_of(3), 0xFF0000u);
    vga::set_palette_register(4, 0xFF);  // six bits only
    EXPECT_EQ(vga::palette_register(4), 0x3F);

    // On VGA a palette register picks a DAC entry of three 6-bit components.
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
    // Register 2 now points at entry 40, so colour 2 shows whatever that entry holds.
    vga::set_palette_register(2, 40);
    vga::set_dac(40, 63, 32, 0);
    EXPECT_EQ(vga::dac(40), (std::array<uint8_t, 3>{63, 32, 0}));
    // Worked through: 63 gives 252 | 3 = 0xFF, 32 gives 128 | 2 = 0x82, and 0 stays 0.
    EXPECT_EQ(vga::rgb_of(2), 0xFF8200u);  // 6 bits widened: v << 2 | v >> 4
    vga::set_dac(41, 64 + 1, 0, 0);        // six bits only
    EXPECT_EQ(vga::dac(41)[0], 1);

    // A mode switch brings the default colours back.
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
    EXPECT_EQ(vga::palette_register(2), 2);
    EXPECT_EQ(vga::rgb_of(2), 0x00AA00u);
}

TEST(VgaColours, ChangesAreSeenByTheHost) {
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
    // Only a difference is checked, so the size of the step is free.
    uint32_t before = vga::generation();
    vga::set_dac(5, 1, 2, 3);
    EXPECT_NE(vga::generation(), before);
    before = vga::generation();
    vga::set_palette_register(5, 7);
    EXPECT_NE(vga::generation(), before);
}

// ----- the text screen ------------------------------------------------------------------

std::string row_text(int row) {
    std::string text;
    for (int column = 0; column < vga::text_columns; ++column) text += static_cast<char>(vga::text_char(row, column));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void write(const std::string& text) { vga::text_write(text.data(), text.size()); }

TEST(VgaTextScreen, LinesWrapAndTheScreenScrolls) {
    vga::set_text_mode();
    EXPECT_FALSE(vga::text_has_content());
    write(std::string(80, 'a') + "b");  // the 81st character starts the next line
    EXPECT_EQ(row_text(0), std::string(80, 'a'));
    EXPECT_EQ(row_text(1), "b");
    for (int i = 2; i <= 25; ++i) write("\nline " + std::to_string(i));
    // 26 lines on 25 rows: the first one has gone.
    EXPECT_EQ(row_text(0), "b");
    EXPECT_EQ(row_text(24), "line 25");
    EXPECT_EQ(vga::text_cursor_row(), 24);
    EXPECT_EQ(vga::text_char(25, 0), ' ');  // outside the screen
    EXPECT_TRUE(vga::text_has_content());
}

TEST(VgaTextScreen, ControlCharacters) {
    vga::set_text_mode();
    write("abc\rX\tY\bZ\a");
    // The CR lets X overwrite a. The tab moves from column 1 to column 8 without erasing b and c,
    // the backspace steps back so that Z replaces Y, and the bell leaves no mark. The cursor ends
    // at column 9.
    EXPECT_EQ(row_text(0), "Xbc     Z");
    EXPECT_EQ(vga::text_cursor_column(), 9);
    vga::text_set_cursor(30, -5);  // kept on the screen
    EXPECT_EQ(vga::text_cursor_row(), 24);
    EXPECT_EQ(vga::text_cursor_column(), 0);
    vga::text_clear();
    EXPECT_FALSE(vga::text_has_content());
}

}  // namespace
