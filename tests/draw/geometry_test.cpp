// The editor's integer square root, cosine and sine, and its box tests.
#include "draw/model/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/toolkit_fixture.h"

namespace {

TEST(IntSqrt, ValuesOfTheReference) {
    // The root is rounded, not truncated: 2 gives 1 (1.41), but 3 gives 2 (1.73) and 99 gives 10
    // (9.95).
    const std::pair<long, int> cases[] = {{0, 0}, {2, 1}, {3, 2}, {10000, 100}, {99, 10}, {1, 1}, {12799L * 12799L, 12799}};
    for (const auto& [v, root] : cases) EXPECT_EQ(intSqrt(v), root) << v;
}

TEST(IntSqrt, IsTheNearestIntegerOverTheWholeRange) {
    // r is nearest to sqrt(v) when (2r - 1)^2 <= 4v < (2r + 1)^2 (no lower bound for 0).
    auto nearest = [](long v, long r) {
        // Doubling and squaring keeps the test in integers: for v = 3 and r = 2 it reads 9 <= 12 <
        // 25.
        return (r == 0 || (2 * r - 1) * (2 * r - 1) <= 4 * v) && 4 * v < (2 * r + 1) * (2 * r + 1);
    };
    for (long v = 0; v < 70000; ++v) ASSERT_TRUE(nearest(v, intSqrt(v))) << v;
    for (long v = 70000; v < 12800L * 12800L; v += 9973) ASSERT_TRUE(nearest(v, intSqrt(v))) << v;
    // Both sides of the squares, where the search turns round.
    for (long r = 100; r < 12800; r += 37)
        for (long v : {r * r - r, r * r - r + 1, r * r, r * r + r, r * r + r + 1}) {
            if (v >= 12800L * 12800L) continue;
            // The root changes between r * r - r and the value after it: for r = 100, 9900 still
            // gives 99 and 9901 gives 100, while 10100 gives 100 and 10101 gives 101.
            ASSERT_TRUE(nearest(v, intSqrt(v))) << v;
        }
}

TEST(IntSqrt, OutsideItsRangeIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(intSqrt(-1), "mymath", 52);
    // The upper limit is exclusive: this is the first value refused.
    EXPECT_INTERNAL_ERROR(intSqrt(12800L * 12800L), "mymath", 52);
}

TEST(Trigonometry, ValuesOfTheReference) {
    EXPECT_EQ(cosDeg(0), 10000);
    EXPECT_EQ(cosDeg(90), 0);
    // One degree lies a third of the way from 0 (10000) to 3 degrees (9986): 29986 / 3 gives 9995.
    EXPECT_EQ(cosDeg(1), (10000 * 2 + 9986) / 3);
    EXPECT_EQ(cosDeg(-90), 0);
    EXPECT_EQ(sinDeg(90), 10000);
    EXPECT_EQ(cosDeg(359), (9986 * 1 + 10000 * 2) / 3);
    EXPECT_EQ(cosDeg(180), -10000);
    EXPECT_EQ(cosDeg(270), 0);
    EXPECT_EQ(cosDeg(60), 5000);
    EXPECT_EQ(cosDeg(120), -5000);
    EXPECT_EQ(sinDeg(0), 0);
    EXPECT_EQ(sinDeg(-90), -10000);
}

TEST(Trigonometry, FollowsTheFunctionsEverywhere) {
    for (int n = -1080; n <= 1080; ++n) {
        const double rad = n * M_PI / 180.0;
        // Table values are truncated and the steps between them interpolated linearly.
        ASSERT_NEAR(cosDeg(n), 10000 * std::cos(rad), 6.0) << n;
        // A chord over 3 degrees strays at most about 3.4 from the curve; truncating the table
        // value and the quotient adds less than 2, so 6 is enough.
        ASSERT_NEAR(sinDeg(n), 10000 * std::sin(rad), 6.0) << n;
        ASSERT_EQ(cosDeg(n), cosDeg(n + 360)) << n;
        if (n % 3 == 0) {
            // On the table's steps: the cosine of the step truncated toward zero.
            const double exact = 10000 * std::cos(rad);
            // The nudge away from zero keeps a product such as 4999.9999999 from being truncated
            // to 4999; a tolerance of 0.0 demands equality.
            ASSERT_NEAR(cosDeg(n), std::trunc(exact + (exact > 0 ? 1e-6 : -1e-6)), 0.0) << n;
        }
    }
}

TEST(Boxes, MeetWithTheirEdges) {
    const Box a{10, 10, 20, 20};
    struct Case {
        Box b;
        bool meet;
    };
    // Edges belong to the box: sharing just the corner (20, 20) is a meeting, starting at 21 is
    // not.
    const Case cases[] = {
        {{20, 20, 30, 30}, true},  {{21, 10, 30, 20}, false}, {{0, 0, 9, 30}, false}, {{0, 0, 10, 10}, true},
        {{12, 12, 14, 14}, true},  {{0, 0, 30, 30}, true},    {{10, 21, 20, 30}, false}, {{15, 0, 16, 9}, false},
        {{15, 0, 16, 10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxesMeet(a, c.b), c.meet) << c.b.left << "," << c.b.top;
        EXPECT_EQ(boxesMeet(c.b, a), c.meet) << c.b.left << "," << c.b.top;
    }
    EXPECT_TRUE(pointInBox(a, 20, 20));
    EXPECT_TRUE(pointInBox(a, 10, 10));
    EXPECT_FALSE(pointInBox(a, 21, 15));
    EXPECT_FALSE(pointInBox(a, 15, 9));
    // Each axis has its own limit, itself included: 3 off on both is near, 4 off on one is not.
    EXPECT_TRUE(isNear(10, 10, 13, 7, 3, 3));
    EXPECT_FALSE(isNear(10, 10, 14, 10, 3, 3));
}

}  // namespace
