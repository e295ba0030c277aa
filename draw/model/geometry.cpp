/*
 * Integer-only helpers without shared state: a square root found by halving steps, a cosine
 * interpolated from a quarter-turn table, on which the sine rests, and box tests that count the
 * edges as inside.
 */
#include "draw/model/geometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/internal_error.h"

namespace {

constexpr long sqrt_limit = 12800L * 12800L;

// 10000 x cos(3k degrees), truncated, k = 0 .. 30.
constexpr std::array<int, 31> cos_table = {
    10000, 9986, 9945, 9876, 9781, 9659, 9510, 9335, 9135, 8910, 8660, 8386, 8090, 7771, 7431, 7071,
    6691,  6293, 5877, 5446, 5000, 4539, 4067, 3583, 3090, 2588, 2079, 1564, 1045, 523,  0,
};
static_assert(cos_table.size() == 31);

// cos(3k degrees) x 10000 for k = 0 .. 120, folded onto the first quadrant.
int cosStep(int k) {
    // The remainder lets cosDeg ask for step 120, which is step 0 again.
    const int b = k % 120, c = b % 30;
    if (b < 30) return cos_table[static_cast<std::size_t>(c)];
    if (b < 60) return -cos_table[static_cast<std::size_t>(30 - c)];
    if (b < 90) return -cos_table[static_cast<std::size_t>(c)];
    return cos_table[static_cast<std::size_t>(30 - c)];
}

}  // namespace

int intSqrt(long v) {
    if (v < 0 || v >= sqrt_limit) InternalError("mymath", 52);
    long start = 100;
    for (int i = 0; i < 7 && v >= start * start; ++i) start *= 2;
    int32_t c = static_cast<int32_t>(std::min(v, start));
    int32_t d = c;
    // Steps toward the root by halves, rounded up: v = 10 takes c through 10, 5, 2, 4, 3. The
    // result can be one off, so the neighbour is compared afterwards.
    while (d > 1) {
        if (c * c == v) return c;
        d = d / 2 + d % 2;
        c = c * c > v ? c - d : c + d;
    }
    const int32_t other = c * c < v ? c + 1 : c - 1;
    return std::labs(other * other - v) < std::labs(c * c - v) ? other : c;
}

int cosDeg(int n) {
    while (n < 0) n += 360;
    while (n >= 360) n -= 360;
    // Interpolates between table steps: 10 degrees gives k = 3, r = 1 and (9876 * 2 + 9781) / 3 =
    // 9844.
    const int k = n / 3, r = n % 3;
    return (cosStep(k) * (3 - r) + cosStep(k + 1) * r) / 3;
}

int sinDeg(int n) { return cosDeg(n - 90); }

bool isNear(int x0, int y0, int x, int y, int dx, int dy) { return std::abs(x0 - x) <= dx && std::abs(y0 - y) <= dy; }

bool pointInBox(const Box& b, int x, int y) { return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom; }

bool boxesMeet(const Box& a, const Box& b) {
    const bool xMiss = (a.left < b.left && a.right < b.left) || (a.left > b.right && a.right > b.right);
    const bool yMiss = (a.top < b.top && a.bottom < b.top) || (a.top > b.bottom && a.bottom > b.bottom);
    return !xMiss && !yMiss;
}
