#include "engine/generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

ColorMap mapWithShift(uint16_t q) {
    ColorMap m;
    m.quantumShift = q;
    return m;
}

// Three strips of width × height: two finished random strips (no marks) and one of
// levels, all zero unless a case sets some.
struct Strips {
    unsigned width, height;
    Bytes older, previous, current;
    Strips(unsigned w, unsigned h) : width(w), height(h), older(w * h), previous(w * h), current(w * h) {
        for (unsigned i = 0; i < w * h; ++i) {
            older[i] = static_cast<uint8_t>((i * 7 + 3) % 16);
            previous[i] = static_cast<uint8_t>((i * 5 + 11) % 16);
        }
    }
    int run(uint16_t q = 0) {
        return generateStrip(older.data(), previous.data(), current.data(), width, height, mapWithShift(q));
    }
    uint8_t& level(unsigned x, unsigned y = 0) { return current[y * width + x]; }
};

TEST(GenerateStrip, LevelBound) {
    struct Case { unsigned width; uint16_t q; int level; int result; };
    const Case cases[] = {
        {80, 0, 78, 0}, {80, 0, -78, 0}, {80, 0, 79, -1}, {80, 0, -79, -1},
        {80, 2, 18, 0}, {80, 2, -18, 0}, {80, 2, 19, -1}, {80, 2, -19, -1},
        {16, 3, 0, 0}, {16, 3, 1, -1}, {16, 3, -1, -1},
    };
    for (const Case& c : cases) {
        Strips s(c.width, 3);
        s.level(c.width / 2, 1) = static_cast<uint8_t>(static_cast<int8_t>(c.level));
        EXPECT_EQ(s.run(c.q), c.result) << "S=" << c.width << " q=" << c.q << " level=" << c.level;
    }
}

TEST(GenerateStrip, ZeroLevelsCopyThePreviousStripThenTakeFreshDots) {
    Strips s(16, 4);
    const Bytes before = s.previous;
    freshDotIndex = 5;
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.current, before);
    for (uint8_t b : s.previous) EXPECT_EQ(b & link_mark, link_mark);
    EXPECT_EQ(freshDotIndex, 5);

    // Every dot of `previous` is used now: the second run takes fresh dots in order
    // from `older`, wrapping at the pool size.
    s.current.assign(s.current.size(), 0);
    EXPECT_EQ(s.run(), 0);
    for (unsigned i = 0; i < s.current.size(); ++i)
        EXPECT_EQ(s.current[i], s.older[(5 + i) % 64]) << i;
    EXPECT_EQ(freshDotIndex, 5);
}

TEST(GenerateStrip, RiseByOneLeavesOneDotUnused) {
    Strips s(16, 1);
    for (unsigned x = 6; x < 16; ++x) s.level(x) = 1;
    const Bytes before = s.previous;
    EXPECT_EQ(s.run(), 0);
    for (unsigned x = 0; x < 6; ++x) EXPECT_EQ(s.current[x] & 0x0F, before[x]) << x;
    for (unsigned x = 6; x < 15; ++x) EXPECT_EQ(s.current[x], before[x + 1]) << x;
    EXPECT_EQ(s.current[15], before[0]);  // copied from the new strip itself
    EXPECT_EQ(s.current[0] & link_mark, link_mark);
    for (unsigned x = 0; x < 16; ++x) EXPECT_EQ((s.previous[x] & link_mark) != 0, x != 6) << x;
}

TEST(GenerateStrip, FallByOneGivesTheRightHandPositionAFreshDot) {
    Strips s(16, 1);
    for (unsigned x = 0; x < 6; ++x) s.level(x) = 1;
    const Bytes before = s.previous;
    freshDotIndex = 9;
    EXPECT_EQ(s.run(), 0);
    for (unsigned x = 0; x < 6; ++x) EXPECT_EQ(s.current[x], before[x + 1]) << x;
    EXPECT_EQ(s.current[6], s.older[9]);
    for (unsigned x = 7; x < 16; ++x) EXPECT_EQ(s.current[x], before[x]) << x;
    EXPECT_EQ(freshDotIndex, 10);
}

TEST(GenerateStrip, SourcesInAllThreeStrips) {
    Strips s(16, 2);
    // Row 0: depth -1 reads one to the left, out of `older` at x = 0.
    for (unsigned x = 0; x < 16; ++x) s.level(x, 0) = static_cast<uint8_t>(-1);
    // Row 1: height 7 chains copies inside the new strip from x = 9 on.
    for (unsigned x = 0; x < 16; ++x) s.level(x, 1) = 7;
    const Bytes prev = s.previous, old = s.older;
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.current[0], old[15]);
    for (unsigned x = 1; x < 16; ++x) EXPECT_EQ(s.current[x], prev[x - 1]) << x;
    for (unsigned x = 0; x < 9; ++x) EXPECT_EQ(s.current[16 + x] & 0x0F, prev[16 + x + 7]) << x;
    for (unsigned x = 9; x < 16; ++x)
        EXPECT_EQ(s.current[16 + x] & 0x0F, s.current[16 + x - 9] & 0x0F) << x;
}

TEST(GenerateStrip, QuantumShiftScalesTheDisplacement) {
    Strips s(40, 1);
    s.level(10) = 2;  // q = 2: 8 pixels to the right
    const Bytes prev = s.previous;
    EXPECT_EQ(s.run(2), 0);
    EXPECT_EQ(s.current[10], prev[18]);
}

TEST(GenerateStrip, FreshDotIndexWrapsAtThePoolSize) {
    struct Case { uint16_t start; uint8_t first, second; };  // indices into older
    const Case cases[] = {{31, 31, 0}, {32, 0, 1}, {1000, 0, 1}};
    for (const Case& c : cases) {
        Strips s(16, 2);
        for (uint8_t& b : s.previous) b |= link_mark;  // every dot already used
        freshDotIndex = c.start;
        s.run();
        EXPECT_EQ(s.current[0], s.older[c.first]) << c.start;
        EXPECT_EQ(s.current[1], s.older[c.second]) << c.start;
    }
}

TEST(GenerateStrip, OutOfRangeLevelsTouchNothingOutsideTheStrips) {
    // S = 40, q = 3: -7 at x = 0 of row 0 would read 16 bytes before `older`; 100 at
    // the end of the last row would mark a byte past `current`. Both are taken as 0.
    Strips s(40, 3);
    s.level(0, 0) = static_cast<uint8_t>(-7);
    s.level(39, 2) = 100;
    const Bytes prev = s.previous;
    EXPECT_EQ(s.run(3), -1);
    EXPECT_EQ(s.current[0], prev[0]);
    EXPECT_EQ(s.current[2 * 40 + 39], prev[2 * 40 + 39]);
}

TEST(FillRandomStrip, DotValuesFollowTheRandomSeed) {
    const unsigned n = 80 * 480;
    auto strip = [n](unsigned seed) {
        Bytes b(n + 1, 0xEE);  // one byte beyond the strip must stay
        std::srand(seed);
        fillRandomStrip(b.data(), 80, 480);
        return b;
    };
    const Bytes a = strip(77);
    EXPECT_EQ(a, strip(77));
    EXPECT_NE(a, strip(78));
    EXPECT_EQ(a[n], 0xEE);
    // Every value 0..15 about equally often.
    unsigned counts[16] = {};
    for (unsigned i = 0; i < n; ++i) {
        ASSERT_LT(a[i], 16);
        ++counts[a[i]];
    }
    for (unsigned c : counts) {
        EXPECT_GT(c, n / 16 * 9 / 10);
        EXPECT_LT(c, n / 16 * 11 / 10);
    }
}

}  // namespace
