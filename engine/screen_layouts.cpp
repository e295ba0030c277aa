// captureScreen, displayBuffer and writePcxRow on the four screen memory layouts. The
// virtual PC keeps one byte per pixel; each layout's video bytes are built from those
// pixels (and turned back into them) exactly as the adapter stores them, spread into
// the caller's buffer with gaps and converted there in place, so no second full-size
// buffer is needed.
#include <array>
#include <bit>
#include <cstring>

#include "engine/packing.h"
#include "platform/vga/vga.h"

// The byte tables below are laid out for loads and stores of whole words.
static_assert(std::endian::native == std::endian::little);

namespace {

// Bit (7 - m) of a video byte to bit 0 of nibble m of four bytes (pixel 0 in the high
// half of byte 0).
constexpr std::array<uint32_t, 256> nibbleSpread = [] {
    std::array<uint32_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned m = 0; m < 8; ++m)
            if (b >> (7 - m) & 1) t[b] |= 1u << (8 * (m / 2) + (m % 2 ? 0 : 4));
    return t;
}();
static_assert(nibbleSpread.size() == 256);

// One nibble byte (two pixels) to the two bits each pixel gives every plane: byte p of
// the entry holds bit p of the first pixel in bit 1 and of the second in bit 0.
constexpr std::array<uint32_t, 256> planePairs = [] {
    std::array<uint32_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned p = 0; p < 4; ++p)
            t[b] |= ((b >> (4 + p) & 1) << 1 | (b >> p & 1)) << (8 * p);
    return t;
}();
static_assert(planePairs.size() == 256);

// Bit (7 - m) of a video byte to bit 0 of pixel byte m.
constexpr std::array<uint64_t, 256> pixelSpread = [] {
    std::array<uint64_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned m = 0; m < 8; ++m)
            if (b >> (7 - m) & 1) t[b] |= uint64_t{1} << (8 * m);
    return t;
}();
static_assert(pixelSpread.size() == 256);

constexpr uint64_t low_bits = 0x0101010101010101ull;

// Bit 0 of each of eight pixel bytes into one video byte, the first pixel in bit 7.
uint8_t gatherBits(uint64_t eightPixels) {
    return static_cast<uint8_t>(((eightPixels & low_bits) * 0x8040201008040201ull) >> 56);
}

uint64_t load64(const uint8_t* p) { uint64_t v; std::memcpy(&v, p, 8); return v; }
void store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Four nibble bytes (eight pixels) to the four plane bytes, plane p in byte p.
uint32_t planeBytes(const uint8_t* nibbles) {
    return planePairs[nibbles[0]] << 6 | planePairs[nibbles[1]] << 4 |
           planePairs[nibbles[2]] << 2 | planePairs[nibbles[3]];
}

// ----- planar (EGA, VGA): four plane bytes per eight pixels ------------------------
void planarIn(const uint8_t* px, unsigned n, uint8_t* out) {
    for (unsigned i = 0; i < n; ++i, px += 8, out += 4) {
        const uint64_t v = load64(px);
        for (unsigned p = 0; p < 4; ++p) out[p] = gatherBits(v >> p);
    }
}
void planarToNibbles(uint8_t* row, unsigned n) {
    for (unsigned i = 0; i < n; ++i, row += 4)
        store32(row, nibbleSpread[row[0]] | nibbleSpread[row[1]] << 1 |
                         nibbleSpread[row[2]] << 2 | nibbleSpread[row[3]] << 3);
}
void planarFromNibbles(uint8_t* row, unsigned n, bool monochrome) {
    for (unsigned i = 0; i < n; ++i, row += 4) {
        const uint32_t planes = planeBytes(row);
        store32(row, monochrome ? (planes & 0xFF) * 0x01010101u : planes);
    }
}
void planarOut(const uint8_t* row, unsigned n, uint8_t* px) {
    for (unsigned i = 0; i < n; ++i, row += 4, px += 8)
        store64(px, pixelSpread[row[0]] | pixelSpread[row[1]] << 1 |
                        pixelSpread[row[2]] << 2 | pixelSpread[row[3]] << 3);
}

// ----- CGA four-colour: one byte of four 2-bit pixels, one spare byte after it ------
void cga4In(const uint8_t* px, unsigned n, uint8_t* out) {
    for (unsigned i = 0; i < n; ++i, px += 4, out += 2)
        out[0] = static_cast<uint8_t>((px[0] & 3) << 6 | (px[1] & 3) << 4 | (px[2] & 3) << 2 |
                                      (px[3] & 3));
}
void cga4ToNibbles(uint8_t* row, unsigned n) {
    for (unsigned i = 0; i < n; ++i, row += 2) {
        const uint8_t b = row[0];
        row[0] = static_cast<uint8_t>((b >> 6) << 4 | (b >> 4 & 3));
        row[1] = static_cast<uint8_t>((b >> 2 & 3) << 4 | (b & 3));
    }
}
void cga4FromNibbles(uint8_t* row, unsigned n, bool monochrome) {
    for (unsigned i = 0; i < n; ++i, row += 2) {
        uint8_t b = static_cast<uint8_t>((row[0] >> 4 & 3) << 6 | (row[0] & 3) << 4 |
                                         (row[1] >> 4 & 3) << 2 | (row[1] & 3));
        // Bit 0 of each pixel copied into bit 1: colour 0 or 3.
        if (monochrome) b = static_cast<uint8_t>((b & 0x55) | (b & 0x55) << 1);
        row[0] = b;
    }
}
void cga4Pixels(uint8_t b, uint8_t* px) {
    px[0] = b >> 6;
    px[1] = b >> 4 & 3;
    px[2] = b >> 2 & 3;
    px[3] = b & 3;
}
void cga4Out(const uint8_t* row, unsigned n, uint8_t* px) {
    for (unsigned i = 0; i < n; ++i, row += 2, px += 4) cga4Pixels(row[0], px);
}

// ----- one bit a pixel (CGA two-colour, Hercules): one byte, three spare bytes -------
void oneBitIn(const uint8_t* px, unsigned n, uint8_t* out) {
    for (unsigned i = 0; i < n; ++i, px += 8, out += 4) out[0] = gatherBits(load64(px));
}
void oneBitToNibbles(uint8_t* row, unsigned n) {
    for (unsigned i = 0; i < n; ++i, row += 4) store32(row, nibbleSpread[row[0]]);
}
void oneBitFromNibbles(uint8_t* row, unsigned n, bool) {
    for (unsigned i = 0; i < n; ++i, row += 4) row[0] = static_cast<uint8_t>(planeBytes(row));
}
void oneBitOut(const uint8_t* row, unsigned n, uint8_t* px) {
    for (unsigned i = 0; i < n; ++i, row += 4, px += 8) store64(px, pixelSpread[row[0]]);
}

struct Layout {
    unsigned pixelsPerByte;
    void (*copyIn)(const uint8_t* pixels, unsigned videoBytes, uint8_t* out);
    void (*toNibbles)(uint8_t* row, unsigned videoBytes);
    void (*fromNibbles)(uint8_t* row, unsigned videoBytes, bool monochrome);
    void (*copyOut)(const uint8_t* row, unsigned videoBytes, uint8_t* pixels);
};

enum LayoutIndex { planar_layout, cga4_layout, one_bit_layout };

constexpr Layout layouts[] = {
    // pixels a video byte, raw copy in, into nibbles, from nibbles, raw copy out
    {8, planarIn, planarToNibbles, planarFromNibbles, planarOut},
    {4, cga4In, cga4ToNibbles, cga4FromNibbles, cga4Out},
    {8, oneBitIn, oneBitToNibbles, oneBitFromNibbles, oneBitOut},
};
static_assert(std::size(layouts) == 3);

// BIOS modes 4 and 5 are CGA four-colour, 6 CGA two-colour, -1 Hercules; every
// other mode is planar.
LayoutIndex currentLayout() {
    const int mode = vga::geometry().bios_mode;
    if (mode == 4 || mode == 5) return cga4_layout;
    if (mode == 6 || mode == -1) return one_bit_layout;
    return planar_layout;
}

struct Region {
    unsigned rows, videoBytes, rowBytes;  // rowBytes: nibble buffer bytes a row
};

Region regionOf(int x0, int y0, int x1, int y1, const Layout& layout) {
    const auto w = static_cast<unsigned>(x1 - x0);
    return {static_cast<unsigned>(y1 - y0), w / layout.pixelsPerByte, w / 2};
}

uint8_t* screenRow(int x, int y) {
    return vga::pixels() + static_cast<uint32_t>(y) * vga::geometry().width + x;
}

}  // namespace

void captureScreen(int x0, int y0, int x1, int y1, uint8_t* buffer) {
    const Layout& layout = layouts[currentLayout()];
    const Region r = regionOf(x0, y0, x1, y1, layout);
    for (unsigned y = 0; y < r.rows; ++y) {
        uint8_t* row = buffer + static_cast<uint32_t>(y) * r.rowBytes;
        layout.copyIn(screenRow(x0, y0 + static_cast<int>(y)), r.videoBytes, row);
        layout.toNibbles(row, r.videoBytes);
    }
    setCaptureBuffer(buffer, static_cast<unsigned>(x1 - x0), r.rows);
}

void displayBuffer(int x0, int y0, int x1, int y1, uint8_t* buffer, bool monochrome) {
    const Layout& layout = layouts[currentLayout()];
    const Region r = regionOf(x0, y0, x1, y1, layout);
    for (unsigned y = 0; y < r.rows; ++y) {
        uint8_t* row = buffer + static_cast<uint32_t>(y) * r.rowBytes;
        layout.fromNibbles(row, r.videoBytes, monochrome);
        layout.copyOut(row, r.videoBytes, screenRow(x0, y0 + static_cast<int>(y)));
    }
    vga::touch();
}

void writePcxRow(const uint8_t* row, int y, int plane) {
    const LayoutIndex index = currentLayout();
    const Layout& layout = layouts[index];
    const unsigned bytes = static_cast<unsigned>(vga::geometry().width) / layout.pixelsPerByte;
    uint8_t* px = screenRow(0, y);
    if (index == cga4_layout) {
        for (unsigned i = 0; i < bytes; ++i, px += 4) cga4Pixels(row[i], px);
    } else if (index == one_bit_layout) {
        for (unsigned i = 0; i < bytes; ++i, px += 8) store64(px, pixelSpread[row[i]]);
    } else if (plane >= 0 && plane < 4) {
        // The map mask selects one plane: the other bits of each pixel stay.
        const uint64_t keep = ~(low_bits << plane);
        for (unsigned i = 0; i < bytes; ++i, px += 8)
            store64(px, (load64(px) & keep) | pixelSpread[row[i]] << plane);
    }
    vga::touch();
}
