// The plain C++ parts of the browser host: the page's key events as BIOS keys, and the
// PNG files written without libpng (which libpng itself then reads back).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/host/browser_keys.h"
#include "platform/host/stored_png.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace host::browser_keys;

// One row of the table below, filled by position, so the field order must match the rows.
struct KeyCase {
    const char* name;
    // The physical key's name, the text the page reports for it, and the modifier bits held down.
    KeyEvent event;
    bool gives;
    // Not compared when gives is false; such rows just put 0 in both.
    uint8_t ascii, scan;
};

// This is the browser_keys flag, not bios::left_shift; shift_flags turns the one into the other.
constexpr uint8_t shift_l = left_shift;

// ASCII 0 marks a key known by its scan code alone, such as F1 with 0x3B. Shifted Numpad4 reports
// "ArrowLeft" yet must give '4', so the digit has to come from the key's name, not its text. Ctrl
// with a letter gives its place in the alphabet: z is 26, 0x1A. The bytes C3 A9 are UTF-8 for one
// accented letter, 0x82 in code page 437, which comes with scan code 0.
const KeyCase key_cases[] = {
    {"a letter types its character", {"KeyA", "a", 0}, true, 'a', 0x1E},
    {"with Shift its capital", {"KeyA", "A", shift_l}, true, 'A', 0x1E},
    {"a digit", {"Digit7", "7", 0}, true, '7', 0x08},
    {"space", {"Space", " ", 0}, true, ' ', 0x39},
    {"Enter", {"Enter", "Enter", 0}, true, 0x0D, 0x1C},
    {"Ctrl+Enter is line feed", {"Enter", "Enter", ctrl}, true, 0x0A, 0x1C},
    {"the keypad's Enter", {"NumpadEnter", "Enter", 0}, true, 0x0D, 0x1C},
    {"Esc", {"Escape", "Escape", 0}, true, 0x1B, 0x01},
    {"Tab", {"Tab", "Tab", 0}, true, 0x09, 0x0F},
    {"Shift+Tab", {"Tab", "Tab", shift_l}, true, 0, 0x0F},
    {"Backspace", {"Backspace", "Backspace", 0}, true, 0x08, 0x0E},
    {"F1", {"F1", "F1", 0}, true, 0, 0x3B},
    {"F10", {"F10", "F10", 0}, true, 0, 0x44},
    {"Shift+F10", {"F10", "F10", right_shift}, true, 0, 0x5D},
    {"Ctrl+F2", {"F2", "F2", ctrl}, true, 0, 0x5F},
    {"Alt+F3", {"F3", "F3", alt}, true, 0, 0x6A},
    {"F11 is not a PC key of this keyboard", {"F11", "F11", 0}, false, 0, 0},
    {"an arrow", {"ArrowUp", "ArrowUp", 0}, true, 0, 0x48},
    {"Shift with an arrow stays an arrow", {"ArrowLeft", "ArrowLeft", shift_l}, true, 0, 0x4B},
    {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", ctrl}, true, 0, 0x73},
    {"PgUp", {"PageUp", "PageUp", 0}, true, 0, 0x49},
    {"Ctrl+PgUp", {"PageUp", "PageUp", ctrl}, true, 0, 0x84},
    {"the keypad without Num Lock moves", {"Numpad8", "ArrowUp", 0}, true, 0, 0x48},
    {"the keypad with Num Lock types", {"Numpad8", "8", num_lock}, true, '8', 0x48},
    {"the keypad with Shift types", {"Numpad4", "ArrowLeft", shift_l}, true, '4', 0x4B},
    {"Num Lock and Shift together move", {"Numpad4", "ArrowLeft", static_cast<uint8_t>(shift_l | num_lock)}, true, 0, 0x4B},
    {"keypad 5 without Num Lock gives nothing", {"Numpad5", "Clear", 0}, false, 0, 0},
    {"keypad 5 with Num Lock", {"Numpad5", "5", num_lock}, true, '5', 0x4C},
    {"the grey Delete", {"Delete", "Delete", 0}, true, 0, 0x53},
    {"Ctrl+C", {"KeyC", "c", ctrl}, true, 0x03, 0x2E},
    {"Ctrl+A", {"KeyA", "a", ctrl}, true, 0x01, 0x1E},
    {"Ctrl+Z", {"KeyZ", "z", ctrl}, true, 0x1A, 0x2C},
    {"Ctrl with a key that is no letter", {"Semicolon", ";", ctrl}, false, 0, 0},
    {"Alt+A", {"KeyA", "a", alt}, true, 0, 0x1E},
    {"Alt+Z", {"KeyZ", "z", alt}, true, 0, 0x2C},
    {"Alt with a key that is neither letter nor digit", {"Semicolon", ";", alt}, false, 0, 0},
    {"Alt+X", {"KeyX", "x", alt}, true, 0, 0x2D},
    {"Alt+1", {"Digit1", "1", alt}, true, 0, 0x78},
    {"Alt+0", {"Digit0", "0", alt}, true, 0, 0x81},
    {"Shift alone", {"ShiftLeft", "Shift", shift_l}, false, 0, 0},
    {"a character of code page 437 from another layout", {"Semicolon", "\xC3\xA9", 0}, true, 0x82, 0},
    {"a character outside code page 437", {"KeyQ", "\xE2\x82\xAC", 0}, false, 0, 0},
};

TEST(BrowserKeys, KeyEventsGiveTheKeysOfThePc) {
    for (const KeyCase& c : key_cases) {
        const std::optional<bios::Key> k = key_of(c.event);
        ASSERT_EQ(k.has_value(), c.gives) << c.name;
        // Here both sides agree that there is no key, and an empty optional must not be
        // dereferenced.
        if (!k) continue;
        EXPECT_EQ(k->ascii, c.ascii) << c.name;
        EXPECT_EQ(k->scan, c.scan) << c.name;
    }
}

TEST(BrowserKeys, ModifiersGiveTheShiftFlags) {
    EXPECT_EQ(shift_flags(0), 0);
    EXPECT_EQ(shift_flags(right_shift), bios::right_shift);
    EXPECT_EQ(shift_flags(left_shift | ctrl | alt), bios::left_shift | bios::ctrl | bios::alt);
    // Num Lock is 0x20 and Caps Lock 0x40 in the BIOS flag byte.
    EXPECT_EQ(shift_flags(num_lock | caps_lock), 0x20 | 0x40);
}

// A picture packed by hand at its bit depth, and the colours libpng must read from it.
struct PngCase {
    const char* name;
    host::PngLayout layout;
    // Packed rows without PNG filter bytes, each row starting on a new byte.
    std::vector<uint8_t> rows;
    // One 0xRRGGBB value a pixel, row by row from the top.
    std::vector<uint32_t> want;
};

// Layout members not set here keep their defaults.
PngCase png_case(const char* name, int w, int h, int bits, int type, std::vector<uint32_t> palette,
                 std::vector<uint8_t> rows, std::vector<uint32_t> want) {
    PngCase c;
    c.name = name;
    c.layout.width = w;
    c.layout.height = h;
    c.layout.bit_depth = bits;
    c.layout.colour_type = type;
    c.layout.palette = std::move(palette);
    c.rows = std::move(rows);
    c.want = std::move(want);
    return c;
}

std::vector<PngCase> png_cases() {
    std::vector<PngCase> cases;
    cases.push_back(png_case("RGB", 2, 2, 8, 2, {}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30},
                             {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E}));
    // Three pixels of four bits in two bytes a row: the last half byte is padding.
    cases.push_back(png_case("palette of 16 colours, odd width", 3, 1, 4, 3, {0x000000, 0x112233, 0x445566}, {0x12, 0x00},
                             {0x112233, 0x445566, 0x000000}));
    // 0xA5 is 10100101, highest bit first, and a set bit is white. The ninth pixel is the top bit
    // of 0x80; the other seven bits are padding.
    cases.push_back(png_case("one bit grey", 9, 1, 1, 0, {}, {0xA5, 0x80},
                             {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}));
    // More than one stored block of 65535 bytes.
    std::vector<uint8_t> rows;
    std::vector<uint32_t> want;
    // 120000 pixel bytes and 400 filter bytes make 120400, so two blocks: 65535 and 54865 bytes.
    for (int i = 0; i < 300 * 400; ++i) {
        // The pattern repeats after 251 pixels, not after a row of 300: row 0 starts with 0 and
        // row 1 with 92, so a shifted or swapped row shows up.
        const auto v = static_cast<uint8_t>(i * 7 % 251);
        rows.push_back(v);
        want.push_back(uint32_t{v} * 0x010101);
    }
    cases.push_back(png_case("grey larger than a stored block", 300, 400, 8, 0, {}, rows, want));
    return cases;
}

TEST(StoredPng, LibpngReadsThePicture) {
    TempDir dir;
    for (const PngCase& c : png_cases()) {
        const std::vector<uint8_t> file = host::stored_png(c.layout, c.rows);
        // Signature, header, palette, the picture data (zlib's two bytes, five for each
        // block of up to 65535 bytes, the rows with their filter bytes, the checksum), end.
        const std::size_t channels = c.layout.colour_type == 2 ? 3 : 1;
        // Bits are rounded up to whole bytes, then one filter byte is added per row. Three 4-bit
        // pixels: (12 + 7) / 8 + 1 = 3.
        const std::size_t raw = ((c.layout.width * channels * c.layout.bit_depth + 7) / 8 + 1) * c.layout.height;
        // A chunk costs 12 bytes for length, type and checksum, plus three for each colour: 21 for
        // three colours.
        const std::size_t palette = c.layout.colour_type == 3 ? 12 + 3 * c.layout.palette.size() : 0;
        // The sum allows a single data chunk. For the one bit grey case: 8 + 25 + 0 + 12 + 2 + 5 +
        // 3 + 4 + 12 = 71.
        EXPECT_EQ(file.size(), 8 + 25 + palette + 12 + 2 + 5 * ((raw + 65534) / 65535) + raw + 4 + 12) << c.name;
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before read_png opens it. Each case overwrites the previous picture.
        std::ofstream(dir.file("p.png"), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        const std::optional<PngImage> image = read_png(dir.file("p.png"));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.layout.width) << c.name;
        EXPECT_EQ(image->height, c.layout.height) << c.name;
        EXPECT_EQ(image->rgb, c.want) << c.name;
    }
}

}  // namespace
