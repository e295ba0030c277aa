#include "engine/generator.h"

#include <array>
#include <cstdlib>

uint16_t freshDotIndex = 0;

namespace {

// By level byte: the dot displacement in the low 16 bits (signed), and bit 16 set when
// the level is outside the bound (its displacement is then 0).
using LevelTable = std::array<uint32_t, 256>;
constexpr uint32_t out_of_range = 1u << 16;

// The bound is computed on the low byte of the strip width.
LevelTable levelTable(unsigned width, unsigned quantumShift) {
    const unsigned low = width & 0xFF;
    const int limit = static_cast<int>(quantumShift < 8 ? low >> quantumShift : 0) - 1;
    LevelTable t{};
    for (int v = 0; v < 256; ++v) {
        const int level = static_cast<int8_t>(v);
        if (level >= limit || level <= -limit) {
            t[v] = out_of_range;
        } else {
            // In range, |level| < width >> quantumShift, so the shift cannot overflow.
            t[v] = static_cast<uint16_t>(level * (1 << quantumShift));
        }
    }
    return t;
}

}  // namespace

// The dots of a random strip come from a 64-bit generator (splitmix64) seeded from the
// C library's rand(), so the run's seed still decides them; one step gives 16 dots.
void fillRandomStrip(uint8_t* strip, unsigned width, unsigned height) {
    uint64_t state = 0;
    for (int i = 0; i < 3; ++i) state = state << 15 | static_cast<uint64_t>(std::rand() & 0x7FFF);
    const uint32_t count = static_cast<uint32_t>(width) * height;
    for (uint32_t i = 0; i < count; i += 16) {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t bits = state;
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
        bits ^= bits >> 31;
        const uint32_t n = count - i < 16 ? count - i : 16;
        for (uint32_t j = 0; j < n; ++j) strip[i + j] = static_cast<uint8_t>(bits >> (4 * j) & 0x0F);
    }
}

int generateStrip(uint8_t* older, uint8_t* previous, uint8_t* current, unsigned width,
                  unsigned height, const ColorMap& map) {
    const LevelTable table = levelTable(width, map.quantumShift);
    const int s = static_cast<int>(width);
    const uint32_t pool = static_cast<uint32_t>(width) * height;
    uint32_t fresh = freshDotIndex;
    uint32_t bad = 0;
    for (uint32_t row = 0; row < pool; row += width) {
        uint8_t* const o = older + row;
        uint8_t* const pv = previous + row;
        uint8_t* const c = current + row;
        for (int x = 0; x < s; ++x) {
            const uint32_t entry = table[c[x]];
            bad |= entry;
            const int p = x + static_cast<int16_t>(entry & 0xFFFF);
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
    return bad & out_of_range ? -1 : 0;
}
