/*
 * Checks how dots travel between the emulated screen and packed buffers in several video modes. A
 * computed picture is drawn pixel by pixel, captured into a buffer of two dots per byte, and
 * displayed again from it. PCX rows take a shorter path, straight from file bytes to one screen
 * row. The screen is shared state, so each test sets its mode before it draws or reads pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/packing.h"
#include "platform/vga/vga.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Mode {
    const char* name;
    vga::Geometry geometry;
    int monochromeHigh;  // the colour an odd value shows as in monochrome
    std::function<int(int)> shown;  // colour shown for a dot value without monochrome
};

// The PCX tests pick entries by index (0, 2, 3 and 4), so a new mode belongs at the end.
const Mode modes[] = {
    {"vga 640x480", {640, 480, 16, vga::ColorHardware::vga, 0x12}, 15, [](int v) { return v; }},
    {"ega 640x350x4", {640, 350, 4, vga::ColorHardware::ega, 0x10}, 15, [](int v) { return v; }},
    {"cga 320x200x4", {320, 200, 4, vga::ColorHardware::cga4, 4}, 3, [](int v) { return v & 3; }},
    {"cga 640x200x2", {640, 200, 2, vga::ColorHardware::cga2, 6}, 1, [](int v) { return v & 1; }},
    {"hercules", {720, 348, 2, vga::ColorHardware::hercules, -1}, 1, [](int v) { return v & 1; }},
};

// The colour depends on both x and y, so a shifted or swapped dot tends to show up as a wrong
// colour. For x = 10, y = 1 and 4 colours it is (70 + 3 + 2) % 4 = 3.
int pictureColour(int x, int y, int colors) { return (x * 7 + y * 3 + x / 5) % colors; }

void drawPicture(const Mode& m) {
    vga::set_mode(m.geometry);
    for (int y = 0; y < m.geometry.height; ++y)
        for (int x = 0; x < m.geometry.width; ++x)
            vga::put_pixel(x, y, static_cast<uint8_t>(pictureColour(x, y, m.geometry.colors)));
}

// The even dot of a pair sits in the high four bits: dot 5 is the low half of byte 2.
int nibble(const Bytes& buffer, int i) { return i % 2 ? buffer[i / 2] & 0x0F : buffer[i / 2] >> 4; }

TEST(ScreenLayouts, CaptureGivesTheColourNumbersAndDisplayPutsThemBack) {
    for (const Mode& m : modes) {
        const int w = m.geometry.width, h = m.geometry.height;
        struct Region { int x0, y0, x1, y1; };
        // The second region leaves a margin on all four sides, yet its left edge and width stay
        // multiples of 8: on 640 x 480 it is 600 x 472.
        for (const Region r : {Region{0, 0, w, h}, Region{16, 3, w - 24, h - 5}}) {
            // The picture is drawn anew for each region, because the display check below clears
            // the screen.
            drawPicture(m);
            const int rw = r.x1 - r.x0, rh = r.y1 - r.y0;
            Bytes buffer(static_cast<std::size_t>(rw * rh / 2));
            captureScreen(r.x0, r.y0, r.x1, r.y1, buffer.data());
            int wrong = 0;
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x)
                    wrong += nibble(buffer, y * rw + x) != pictureColour(r.x0 + x, r.y0 + y, m.geometry.colors);
            EXPECT_EQ(wrong, 0) << m.name << " capture at " << r.x0;

            // Clear the screen, then show the buffer: the picture is back inside the
            // region and nothing changes outside it.
            std::fill(vga::pixels(), vga::pixels() + w * h, 0);
            displayBuffer(r.x0, r.y0, r.x1, r.y1, buffer.data(), false);
            wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool inside = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                    wrong += vga::get_pixel(x, y) != (inside ? pictureColour(x, y, m.geometry.colors) : 0);
                }
            EXPECT_EQ(wrong, 0) << m.name << " display at " << r.x0;
        }
    }
}

TEST(ScreenLayouts, HowEachDotValueShows) {
    for (const Mode& m : modes) {
        for (const bool mono : {false, true}) {
            const int w = m.geometry.width, h = m.geometry.height;
            vga::set_mode(m.geometry);
            Bytes buffer(static_cast<std::size_t>(w * h / 2));
            // Byte 0 is 0x01 and byte 7 is 0xEF, so dot i holds i % 16 and all sixteen values
            // occur.
            for (std::size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<uint8_t>((2 * i % 16) << 4 | (2 * i + 1) % 16);
            displayBuffer(0, 0, w, h, buffer.data(), mono);
            int wrong = 0;
            for (int i = 0; i < w * h; ++i) {
                const int v = i % 16;
                // In monochrome only the lowest bit counts: 6 shows as 0, and 7 as 15 on VGA but
                // as 3 in CGA four-colour.
                const int expected = mono ? (v & 1 ? m.monochromeHigh : 0) : m.shown(v);
                wrong += vga::pixels()[i] != expected;
            }
            EXPECT_EQ(wrong, 0) << m.name << (mono ? " monochrome" : "");
        }
    }
}

TEST(ScreenLayouts, PcxRowsGoStraightToTheScreen) {
    // Planar: only the named plane of each pixel changes.
    vga::set_mode(modes[0].geometry);
    for (int x = 0; x < 640; ++x) vga::put_pixel(x, 7, 0x0B);
    Bytes row(80, 0x00);
    row[0] = 0xA0;  // pixels 0 and 2
    // Plane 2 carries the bit worth 4, so 0x0B becomes 0x0F where the row has a 1; pixel 1 has
    // that bit clear already and keeps its colour.
    writePcxRow(row.data(), 80, 7, 2);
    EXPECT_EQ(vga::get_pixel(0, 7), 0x0F);
    EXPECT_EQ(vga::get_pixel(1, 7), 0x0B);
    EXPECT_EQ(vga::get_pixel(2, 7), 0x0F);
    row.assign(80, 0xFF);
    row[1] = 0x7F;  // pixel 8 off
    // A 0 bit clears its plane too: pixel 8 loses the bit worth 1 and goes from 0x0B to 0x0A.
    writePcxRow(row.data(), 80, 7, 0);
    EXPECT_EQ(vga::get_pixel(8, 7), 0x0A);
    EXPECT_EQ(vga::get_pixel(9, 7), 0x0B);
    EXPECT_EQ(vga::get_pixel(0, 6), 0);

    // CGA four-colour: 80 bytes of 2-bit pixels.
    vga::set_mode(modes[2].geometry);
    // 0x1B is 00 01 10 11 in binary, and the leftmost pixel comes from the top two bits.
    row.assign(80, 0x1B);  // 0, 1, 2, 3
    writePcxRow(row.data(), 80, 199, 0);
    for (int x = 0; x < 320; ++x) EXPECT_EQ(vga::get_pixel(x, 199), x % 4) << x;

    // Hercules: 90 bytes of 1-bit pixels.
    vga::set_mode(modes[4].geometry);
    // 0x81 has only its first and last bits set, which lights pixels 0 and 7 of every eight.
    row.assign(90, 0x81);
    writePcxRow(row.data(), 90, 0, 0);
    for (int x = 0; x < 720; ++x) EXPECT_EQ(vga::get_pixel(x, 0), x % 8 == 0 || x % 8 == 7) << x;
}

TEST(ScreenLayouts, APcxLineLongerOrShorterThanTheScreenRowStaysInItsRow) {
    struct Case {
        const Mode& mode;
        unsigned rowBytes;  // what the screen row holds
        int pixelsPerByte;
    };
    const Case cases[] = {{modes[0], 80, 8}, {modes[2], 80, 4}, {modes[3], 80, 8}, {modes[4], 90, 8}};
    for (const Case& c : cases) {
        const int w = c.mode.geometry.width, h = c.mode.geometry.height;
        // The last row of the screen, with a line of four times the row's bytes: what
        // lies beyond the row's bytes must not show anywhere, nor go past the screen.
        vga::set_mode(c.mode.geometry);
        Bytes line(4 * c.rowBytes, 0x00);
        for (unsigned i = c.rowBytes; i < line.size(); ++i) line[i] = 0xFF;
        writePcxRow(line.data(), static_cast<unsigned>(line.size()), h - 1, 0);
        int lit = 0;
        // The scan covers the largest screen and not just w * h, so that a write past the end of a
        // smaller mode is counted too.
        for (int i = 0; i < vga::max_width * vga::max_height; ++i) lit += vga::pixels()[i] != 0;
        EXPECT_EQ(lit, 0) << c.mode.name;
        // A shorter line changes only the pixels it covers.
        for (int x = 0; x < w; ++x) vga::put_pixel(x, 5, 1);
        // Both bytes sent are 0, which clears 16 pixels at one bit each or 8 in CGA four-colour.
        // Plane 0 is the one that holds colour 1 in the planar mode.
        writePcxRow(line.data(), 2, 5, 0);
        for (int x = 0; x < w; ++x) EXPECT_EQ(vga::get_pixel(x, 5), x < 2 * c.pixelsPerByte ? 0 : 1) << c.mode.name << " " << x;
    }
}

}  // namespace
