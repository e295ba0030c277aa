#include "engine/levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

int8_t levelAt(const Bytes& strip, unsigned i) { return static_cast<int8_t>(strip[i]); }

ColorMap defaultMap(int colors) {
    ColorMap m;
    setDefaultColorMap(m, colors);
    return m;
}

TEST(ColorMapRecord, DefaultsAndLittleEndianImage) {
    for (int colors : {16, 4, 3}) {
        const ColorMap m = defaultMap(colors);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.level[i], i);
        EXPECT_EQ(m.quantumShift, colors < 5 ? 1 : 0);
        EXPECT_EQ(m.relative, 1);
    }
    ColorMap m = defaultMap(16);
    m.level[3] = -2;
    m.quantumShift = 0x0203;
    m.relative = 0x0100;
    uint8_t image[color_map_bytes] = {};
    writeColorMap(m, image);
    EXPECT_EQ(image[3], 0xFE);
    EXPECT_EQ(image[16], 0x03);
    EXPECT_EQ(image[17], 0x02);
    EXPECT_EQ(image[18], 0x00);
    EXPECT_EQ(image[19], 0x01);
    const ColorMap back = readColorMap(image);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.level[i], m.level[i]);
    EXPECT_EQ(back.quantumShift, m.quantumShift);
    EXPECT_EQ(back.relative, m.relative);
}

TEST(WrapLevel, IntoTheModesRange) {
    struct Case { int colors; int value; int wrapped; };
    const Case cases[] = {
        {16, 8, 8}, {16, 9, -7}, {16, 15, -1}, {16, -8, -8}, {16, -9, 7}, {16, 40, 8},
        {4, 2, 2}, {4, 3, -1}, {4, -2, -2}, {4, -3, 1},
        {3, 1, 1}, {3, 2, -1}, {3, -2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapLevel(static_cast<int8_t>(c.value), c.colors), c.wrapped) << c.colors << " " << c.value;
}

TEST(ColorsToLevels, AbsoluteDefaultMap) {
    ColorMap m = defaultMap(16);
    m.relative = 0;
    Bytes strip = {8, 9, 15, 0, 7, 1, 9, 8};  // two rows of four
    colorsToLevels(strip.data(), 4, 2, m, 16);
    const int expected[] = {8, -7, -1, 0, 7, 1, -7, 8};
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(levelAt(strip, i), expected[i]) << i;
}

// One column of colours, top to bottom, converted with the default relative map; the
// strip is two pixels wide with the same column twice.
std::vector<int> relativeColumn(const std::vector<uint8_t>& colours, int colors) {
    Bytes strip;
    for (uint8_t c : colours) strip.insert(strip.end(), {c, c});
    colorsToLevels(strip.data(), 2, static_cast<unsigned>(colours.size()), defaultMap(colors), colors);
    std::vector<int> levels;
    for (unsigned i = 0; i < strip.size(); i += 2) {
        EXPECT_EQ(strip[i], strip[i + 1]);
        levels.push_back(levelAt(strip, i));
    }
    return levels;
}

TEST(ColorsToLevels, RelativeClimbs) {
    struct Case { int colors; std::vector<uint8_t> colours; std::vector<int> levels; };
    const Case cases[] = {
        {3, {0, 1, 1, 2, 0, 1}, {0, 1, 1, 2, 3, 4}},
        {4, {0, 2}, {0, 2}},               // +half from 0 stays +2
        {4, {0, 1, 2, 0}, {0, 1, 2, 0}},   // -half from 2 stays -2
        {4, {0, 1, 2, 3, 0, 2}, {0, 1, 2, 3, 4, 2}},
        {16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {16, {0, 15, 14, 0}, {0, -1, -2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(relativeColumn(c.colours, c.colors), c.levels) << c.colors;
}

TEST(CheckRelativeLevels, LastRowAgainstTheAbsoluteRange) {
    struct Case { int colors; int level; uint16_t warning; };
    const Case cases[] = {
        {16, 8, 0}, {16, 9, 1}, {16, -7, 0}, {16, -8, 1},
        {4, 2, 0}, {4, 3, 1}, {4, -1, 0}, {4, -2, 1},
        {3, 1, 0}, {3, 2, 1}, {3, -1, 0}, {3, -2, 1},
    };
    for (const Case& c : cases) {
        // Only the last row counts: the first row is far out of range.
        Bytes strip = {100, 100, 100, 0, static_cast<uint8_t>(static_cast<int8_t>(c.level)), 0};
        uint16_t warning = 0;
        checkRelativeLevels(strip.data(), 3, 2, defaultMap(c.colors), c.colors, warning);
        EXPECT_EQ(warning, c.warning) << c.colors << " " << c.level;
        ColorMap absolute = defaultMap(c.colors);
        absolute.relative = 0;
        warning = 0;
        checkRelativeLevels(strip.data(), 3, 2, absolute, c.colors, warning);
        EXPECT_EQ(warning, 0);
    }
}

}  // namespace

// Relative conversion of whole strips of every width the pass uses, against the rule
// written out here: the level nearest to the one above that stands for the same colour
// modulo N, a difference of exactly +half or -half left as it is.
TEST(ColorsToLevels, RelativeStripsFollowTheRuleAtEveryWidth) {
    auto wrapped = [](int v, int colors) {
        const int half = colors / 2;
        while (v > half) v -= colors;
        while (v < -half) v += colors;
        return v;
    };
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int colors : {3, 4, 16}) {
        for (unsigned width : {16u, 32u, 40u, 48u, 64u, 72u, 80u}) {
            const unsigned height = 60;
            ColorMap map = defaultMap(colors);
            for (int c = 0; c < 16; ++c) map.level[c] = static_cast<int8_t>(next() % static_cast<unsigned>(colors));
            Bytes strip(width * height);
            // Long climbs and drops as well as noise, so levels leave the absolute range.
            for (unsigned i = 0; i < strip.size(); ++i)
                strip[i] = static_cast<uint8_t>(i / width % 7 == 0 ? next() % 16 : (i / width + i % 3) % 16);
            std::vector<int> expected(strip.size());
            for (unsigned x = 0; x < width; ++x) expected[x] = wrapped(map.level[strip[x]], colors);
            for (unsigned i = width; i < strip.size(); ++i) {
                const int above = expected[i - width];
                // The strip holds bytes, so a climb wraps round as a signed byte does.
                expected[i] = static_cast<int8_t>(above + wrapped(static_cast<int8_t>(map.level[strip[i]] - above), colors));
            }
            colorsToLevels(strip.data(), width, height, map, colors);
            for (unsigned i = 0; i < strip.size(); ++i)
                ASSERT_EQ(levelAt(strip, i), expected[i]) << "colors " << colors << " width " << width << " pixel " << i;
        }
    }
}
