#include "engine/generator.h"

#include <array>
#include <cstdlib>

uint16_t freshDotIndex = 0;

namespace {

struct LevelTable {
    std::array<int16_t, 256> shift;  // dot displacement, by level byte
    std::array<uint8_t, 256> bad;    // 1 when the level is outside the bound
};

// The bound is taken on the low byte of the strip width, as the generator always has.
LevelTable levelTable(unsigned width, unsigned quantumShift) {
    const unsigned low = width & 0xFF;
    const int limit = static_cast<int>(quantumShift < 8 ? low >> quantumShift : 0) - 1;
    LevelTable t{};
    for (int v = 0; v < 256; ++v) {
        const int level = static_cast<int8_t>(v);
        const bool out = level >= limit || level <= -limit;
        t.bad[v] = out ? 1 : 0;
        // In range, |level| < width >> quantumShift, so the shift cannot overflow.
        t.shift[v] = static_cast<int16_t>(out ? 0 : level * (1 << quantumShift));
    }
    return t;
}

}  // namespace

void fillRandomStrip(uint8_t* strip, unsigned width, unsigned height) {
    const uint32_t count = static_cast<uint32_t>(width) * height;
    for (uint32_t i = 0; i < count; ++i) strip[i] = static_cast<uint8_t>(std::rand() % 16);
}

int generateStrip(uint8_t* older, uint8_t* previous, uint8_t* current, unsigned width,
                  unsigned height, const ColorMap& map) {
    const LevelTable table = levelTable(width, map.quantumShift);
    const int s = static_cast<int>(width);
    const uint32_t pool = static_cast<uint32_t>(width) * height;
    uint32_t fresh = freshDotIndex;
    uint8_t bad = 0;
    for (uint32_t row = 0; row < pool; row += width) {
        uint8_t* const o = older + row;
        uint8_t* const pv = previous + row;
        uint8_t* const c = current + row;
        for (int x = 0; x < s; ++x) {
            const uint8_t v = c[x];
            bad |= table.bad[v];
            const int p = x + table.shift[v];
            // |shift| < width, so the source is in this row of one of the three strips.
            uint8_t* const src = p < 0 ? o + (p + s) : p < s ? pv + p : c + (p - s);
            const uint8_t dot = *src;
            if (dot & link_mark) {
                if (fresh >= pool) fresh = 0;
                c[x] = older[fresh] & 0x0F;
                ++fresh;
            } else {
                c[x] = dot;
                *src = dot | link_mark;
            }
        }
    }
    freshDotIndex = static_cast<uint16_t>(fresh);
    return bad ? -1 : 0;
}
