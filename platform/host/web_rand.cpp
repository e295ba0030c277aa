// The C library's rand() as Debian's C library has it, for the browser build (whose
// own library has another generator): the random dots are drawn from rand(), so the
// same seed gives the same dots, the same pictures and the same files as natively.
// An additive feedback generator, r[i] = r[i-3] + r[i-31], seeded by a Lehmer sequence
// and run 310 steps before its first number.
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

struct Additive {
    std::array<uint32_t, 34> r{};
    int at = 0;  // r[at] is the oldest of the last 34 values

    void seed(unsigned s) {
        int64_t word = static_cast<int32_t>(s == 0 ? 1 : s);
        std::array<int32_t, 31> start{};
        start[0] = static_cast<int32_t>(word);
        for (int i = 1; i < 31; ++i) {
            // 16807 * word mod (2^31 - 1), by Schrage's method as the library computes it.
            const int64_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            start[i] = static_cast<int32_t>(word);
        }
        // The state as a ring of the last 34 values: r[i-3] and r[i-31] lie in it.
        std::array<uint32_t, 344> all{};
        for (int i = 0; i < 31; ++i) all[i] = static_cast<uint32_t>(start[i]);
        for (int i = 31; i < 34; ++i) all[i] = all[i - 31];
        for (int i = 34; i < 344; ++i) all[i] = all[i - 31] + all[i - 3];
        for (int i = 0; i < 34; ++i) r[i] = all[310 + i];
        at = 0;
    }

    int next() {
        // r[at] is r[i-34]; r[i-31] and r[i-3] follow it in the ring.
        const uint32_t v = r[(at + 3) % 34] + r[(at + 31) % 34];
        r[at] = v;
        at = (at + 1) % 34;
        return static_cast<int>(v >> 1);
    }
};

Additive generator = [] {
    Additive a;
    a.seed(1);
    return a;
}();

}  // namespace

extern "C" void srand(unsigned seed) { generator.seed(seed); }
extern "C" int rand() { return generator.next(); }
