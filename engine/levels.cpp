#include "engine/levels.h"

#include <array>

#include "platform/little_endian.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using ByteTable = std::array<int8_t, 256>;

ByteTable wrapTable(int colors) {
    ByteTable t{};
    for (int v = 0; v < 256; ++v) t[v] = wrapLevel(static_cast<int8_t>(v), colors);
    return t;
}

// Replaces each of n colour bytes (low four bits) by its level, two bytes a step
// through a table of pairs: byte-wise look-ups are the slow part of a conversion.
void lookUpPairs(uint8_t* bytes, uint32_t n, const std::array<int8_t, 16>& levelOf) {
    std::array<uint16_t, 256> pairs{};  // index: first colour in the low half
    for (unsigned i = 0; i < 256; ++i)
        pairs[i] = static_cast<uint16_t>(static_cast<uint8_t>(levelOf[i & 0x0F]) |
                                         static_cast<uint8_t>(levelOf[i >> 4]) << 8);
    uint32_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const uint16_t two = pairs[(bytes[i] & 0x0F) | (bytes[i + 1] & 0x0F) << 4];
        put_le16(bytes + i, two);
    }
    if (i < n) bytes[i] = static_cast<uint8_t>(levelOf[bytes[i] & 0x0F]);
}

#if defined(__x86_64__)
// Sixteen look-ups at once: the 16-entry table fits one byte shuffle.
__attribute__((target("ssse3"))) void lookUpShuffle(uint8_t* bytes, uint32_t n,
                                                    const std::array<int8_t, 16>& levelOf) {
    const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levelOf.data()));
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        v = _mm_shuffle_epi8(table, _mm_and_si128(v, lowNibble));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), v);
    }
    lookUpPairs(bytes + i, n - i, levelOf);
}
#endif

#if defined(__x86_64__)
bool hasShuffles() {
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles;
}

// Relative levels sixteen pixels a step, for a colour count that divides 256: the wrap
// is then a mask, (d + half) AND (N - 1) - half, except that a difference of +half
// (or more, N apart) stays +half. Every pixel depends on the row above only, which
// lies wholly before the sixteen when the strip is at least 16 wide. Returns where it
// stopped; the caller does the rest one by one.
__attribute__((target("ssse3"))) uint32_t relativeShuffle(uint8_t* strip, uint32_t width, uint32_t end,
                                                          const ColorMap& map, int colors) {
    const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.level));
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i half = _mm_set1_epi8(static_cast<char>(colors / 2));
    const __m128i negativeHalf = _mm_set1_epi8(static_cast<char>(-(colors / 2)));
    const __m128i mask = _mm_set1_epi8(static_cast<char>(colors - 1));
    const __m128i zero = _mm_setzero_si128();
    uint32_t i = width;
    for (; i + 16 <= end; i += 16) {
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(strip + i - width));
        const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(strip + i));
        const __m128i difference = _mm_sub_epi8(_mm_shuffle_epi8(levels, _mm_and_si128(colours, lowNibble)), above);
        __m128i step = _mm_sub_epi8(_mm_and_si128(_mm_add_epi8(difference, half), mask), half);
        const __m128i tie = _mm_and_si128(_mm_cmpeq_epi8(step, negativeHalf), _mm_cmpgt_epi8(difference, zero));
        step = _mm_or_si128(_mm_andnot_si128(tie, step), _mm_and_si128(tie, half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(strip + i), _mm_add_epi8(above, step));
    }
    return i;
}
#endif

void lookUp(uint8_t* bytes, uint32_t n, const std::array<int8_t, 16>& levelOf) {
#if defined(__x86_64__)
    if (hasShuffles()) {
        lookUpShuffle(bytes, n, levelOf);
        return;
    }
#endif
    lookUpPairs(bytes, n, levelOf);
}

}  // namespace

int8_t wrapLevel(int8_t value, int colors) {
    if (colors <= 0) return value;
    const int half = colors / 2;
    int v = value;
    while (v > half) v -= colors;
    while (v < -half) v += colors;
    return static_cast<int8_t>(v);
}

void colorsToLevels(uint8_t* strip, unsigned width, unsigned height, const ColorMap& map,
                    int colors) {
    if (width == 0 || height == 0) return;
    const ByteTable wrap = wrapTable(colors);
    std::array<int8_t, 16> absolute{};  // the wrapped level of each colour number
    for (int c = 0; c < 16; ++c) absolute[c] = wrap[static_cast<uint8_t>(map.level[c])];

    const uint32_t end = static_cast<uint32_t>(width) * height;
    if (!map.relative) {
        lookUp(strip, end, absolute);
        return;
    }
    lookUp(strip, width, absolute);
    uint32_t i = width;
#if defined(__x86_64__)
    if (hasShuffles() && width >= 16 && (colors == 4 || colors == 16)) i = relativeShuffle(strip, width, end, map, colors);
#endif
    for (; i < end; ++i) {
        const auto above = static_cast<int8_t>(strip[i - width]);
        const auto difference = static_cast<uint8_t>(map.level[strip[i] & 0x0F] - above);
        strip[i] = static_cast<uint8_t>(above + wrap[difference]);
    }
}

void checkRelativeLevels(const uint8_t* strip, unsigned width, unsigned height,
                         const ColorMap& map, int colors, uint16_t& warning) {
    if (!map.relative || width == 0 || height == 0) return;
    const int high = colors / 2;
    const int low = high + 1 - colors;
    const uint8_t* last = strip + static_cast<uint32_t>(width) * (height - 1);
    for (unsigned x = 0; x < width; ++x) {
        const int level = static_cast<int8_t>(last[x]);
        if (level > high || level < low) {
            warning = 1;
            return;
        }
    }
}
