// The level transforms of the 3D effects and the passes they give. Pass i of an object
// moves every coordinate toward the centre of the object's box, by a rule of its effect;
// with effect None, and on the axis that the direction leaves alone, a coordinate stays.
// All arithmetic is 32-bit with division truncating toward zero, so that a drawing looks
// the same wherever it is drawn.
#include "draw/model/effects_3d.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/internal_error.h"

namespace {

constexpr int direction_horizontal_only = 0, direction_vertical_only = 1;

// d scaled by sqrt(1 - (q / 2L)^2): the distance from the centre of a round flank at the
// height q / 2L (q odd for the middle of a level).
int32_t roundFlank(int32_t d, int32_t q, int32_t levelCount) {
    const int32_t twoL = 2 * levelCount;
    return intSqrt(d * d - q * q * (d * d) / (twoL * twoL));
}

// Coordinate c of pass i about the centre m, with the level count L of the transform.
using EffectTransform = int32_t (*)(int32_t i, int32_t c, int32_t m, int32_t L);

int32_t unchanged(int32_t, int32_t c, int32_t, int32_t) { return c; }

int32_t side(int32_t d) { return d < 0 ? -1 : 1; }

// A hemisphere: level i is cut at the middle of its height, (2i + 1) / 2M.
int32_t dome(int32_t i, int32_t c, int32_t m, int32_t L) {
    const int32_t d = c - m;
    return m + side(d) * roundFlank(d, 2 * i + 1, L);
}

// Straight flanks: the distance shrinks by (2i + 1) / 2|L|; a point one unit off the
// centre stays, so the top keeps a body.
int32_t pyramid(int32_t i, int32_t c, int32_t m, int32_t L) {
    const int32_t d = c - m;
    const int32_t inner = d == 0 ? 0 : d - side(d);
    return c - ((2 * i + 1) * inner) / (2 * std::abs(L));
}

// Pass 0 keeps the full size; after it the distance falls quickly, then slowly, to a
// sharp point.
int32_t spire(int32_t i, int32_t c, int32_t m, int32_t L) {
    const int32_t d = c - m;
    const int32_t q = 2 * (std::abs(L) - i) + (i > 0 ? 1 : 0);
    return c - side(d) * roundFlank(d, q, L);
}

// A tube of radius 2r / 5 around the line at r - 2r / 5: the first M passes climb its
// outer flank, the rest come down its inner one toward the hole.
int32_t donut(int32_t i, int32_t c, int32_t m, int32_t L) {
    const int32_t d = c - m;
    const int32_t M = std::abs(L);
    const int32_t r = std::abs(d);
    const int32_t t = (2 * r) / 5;
    const int32_t base = r - t;
    const int32_t D = i < M ? base + roundFlank(t, 2 * i + 1, L) : base - roundFlank(t, 2 * (2 * M - i - 1) + 1, L);
    return m + side(d) * D;
}

// by effect: None, Dome, Pyramid, Spire, Donut, Star (a Star's passes are Pyramid's)
constexpr std::array<EffectTransform, 6> transforms = {unchanged, dome, pyramid, spire, donut, pyramid};
static_assert(transforms.size() == effect_star + 1);

int transform(const DrawObject& o, int pass, int c, int m, int levelCount) {
    const int effect = o.effect();
    if (effect < effect_none || effect > effect_star) InternalError("objects", 226);
    return transforms[static_cast<std::size_t>(effect)](pass, c, m, levelCount);
}

}  // namespace

int levelX(const DrawObject& o, int pass, int x, int levelCount) {
    if (o.effect() == effect_none || o.direction() == direction_vertical_only) return x;
    return transform(o, pass, x, (o.left() + o.right()) / 2, levelCount);
}

int levelY(const DrawObject& o, int pass, int y, int levelCount) {
    if (o.effect() == effect_none || o.direction() == direction_horizontal_only) return y;
    return transform(o, pass, y, (o.top() + o.bottom()) / 2, levelCount);
}

int passCount(const DrawObject& o) {
    const int m = std::abs(o.levels());
    return o.effect() == effect_donut ? 2 * m - 1 : m;
}

int passColour(const DrawObject& o, int pass) {
    const int m = std::abs(o.levels()), n = passCount(o);
    const int s = o.levels() < 0 ? -1 : 1;
    const int k = pass < m ? pass : n - 1 - pass;
    return o.colour() + s * k;
}

void ellipsePassRadii(const DrawObject& o, int pass, int* rx, int* ry) {
    const int cx = (o.left() + o.right()) / 2, cy = (o.top() + o.bottom()) / 2;
    *rx = cx - levelX(o, pass, o.left() + 1, o.levels());
    *ry = cy - levelY(o, pass, o.top() + 1, o.levels());
}

int polygonPassPoints(const DrawObject& o, int pass, int* points) {
    const int n = o.pointCount();
    const int l = o.levels();
    const bool star = o.effect() == effect_star;
    int count = 0;
    auto add = [&](int x, int y, int levelCount) {
        points[2 * count] = levelX(o, pass, x, levelCount);
        points[2 * count + 1] = levelY(o, pass, y, levelCount);
        ++count;
    };
    for (int i = 0; i < n; ++i) {
        const int x = o.pointX(i) / 10, y = o.pointY(i) / 10;
        if (!star) {
            add(x, y, l);
            continue;
        }
        // A Star's corners move at half the rate of its edge midpoints, which sink
        // between them.
        add(x, y, 2 * l);
        if (i + 1 < n) add((x + o.pointX(i + 1) / 10) / 2, (y + o.pointY(i + 1) / 10) / 2, l);
    }
    return count;
}
