// The stereogram engine: the generator alone, a whole 640 x 480 conversion, and the
// least code that does the generator's per-pixel work over the same picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/program.h"
#include "engine/generator.h"
#include "engine/levels.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/host/host.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "bench/virtual_pc.h"
#include "tests/support/level_picture.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr int W = 640, H = 480, S = 64;

ColorMap benchMap() {
    ColorMap m;
    setDefaultColorMap(m, 16);
    m.relative = 0;
    return m;
}

// The virtual PC in this process, in 640 x 480 x 16 with a picture of three shapes at
// levels 3, -3 and 6; the picture's pixels are kept to restore the screen.
const std::vector<uint8_t>& picture() {
    static std::vector<uint8_t> pixels = [] {
        bootVirtualPc();
        gfx::cleardevice();  // whatever a benchmark before this one left on the screen
        draw_level_picture();
        return std::vector<uint8_t>(vga::pixels(), vga::pixels() + W * H);
    }();
    return pixels;
}

// The picture's levels, one signed byte a pixel, row after row.
std::vector<int8_t> levelPicture() {
    const ColorMap map = benchMap();
    std::vector<int8_t> levels(W * H);
    for (int i = 0; i < W * H; ++i) levels[i] = wrapLevel(map.level[picture()[i]], 16);
    return levels;
}

// generateStrip over strip 4 of the picture, strip after strip as in a conversion.
void BM_GenerateStrip(benchmark::State& state) {
    const ColorMap map = benchMap();
    const std::vector<int8_t> levels = levelPicture();
    std::vector<uint8_t> strip(S * H);
    for (int y = 0; y < H; ++y) std::memcpy(&strip[y * S], &levels[y * W + 4 * S], S);
    std::vector<uint8_t> a(S * H), b(S * H), c(S * H);
    std::srand(1);
    fillRandomStrip(a.data(), S, H);
    b = a;
    uint8_t *older = a.data(), *previous = b.data(), *current = c.data();
    for (auto _ : state) {
        std::memcpy(current, strip.data(), strip.size());
        benchmark::DoNotOptimize(generateStrip(older, previous, current, S, H, map));
        uint8_t* done = older;  // the ring moves on by one strip
        older = previous;
        previous = current;
        current = done;
    }
    state.SetItemsProcessed(state.iterations() * S * H);
}
BENCHMARK(BM_GenerateStrip);

// Capture, the ten strips (with their progress marks) and the display of the result.
void wholeConversion(benchmark::State& state, const ColorMap& map) {
    const std::vector<uint8_t>& pixels = picture();
    for (auto _ : state) {
        putPictureBack(state, pixels);
        convertAndDisplay(W, H, map);
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_WholeConversion640x480(benchmark::State& state) { wholeConversion(state, benchMap()); }
BENCHMARK(BM_WholeConversion640x480)->Unit(benchmark::kMicrosecond);

// The same with the default map of relative levels, each row taken from the one above.
void BM_WholeConversion640x480Relative(benchmark::State& state) {
    ColorMap map = benchMap();
    map.relative = 1;
    wholeConversion(state, map);
}
BENCHMARK(BM_WholeConversion640x480Relative)->Unit(benchmark::kMicrosecond);

// The limit for this algorithm on one core: level to shift, the source byte with the
// link-mark test and set, and the fresh dot, over the whole picture, nothing else.
void BM_MinimalStripLoop640x480(benchmark::State& state) {
    const std::vector<int8_t> levels = levelPicture();
    std::vector<uint8_t> ring[3] = {std::vector<uint8_t>(S * H), std::vector<uint8_t>(S * H),
                                    std::vector<uint8_t>(S * H)};
    std::srand(1);
    for (uint8_t& v : ring[0]) v = static_cast<uint8_t>(std::rand() % 16);
    ring[2] = ring[0];  // strip -1 is strip 0
    unsigned fresh = 0;
    for (auto _ : state) {
        for (int k = 1; k < W / S; ++k) {
            uint8_t* older = ring[(k + 1) % 3].data();
            uint8_t* previous = ring[(k + 2) % 3].data();
            uint8_t* current = ring[k % 3].data();
            for (int y = 0; y < H; ++y) {
                const int8_t* level = &levels[y * W + k * S];
                uint8_t *o = older + y * S, *p = previous + y * S, *c = current + y * S;
                for (int x = 0; x < S; ++x) {
                    const int at = x + level[x];
                    uint8_t* src = at < 0 ? o + at + S : at < S ? p + at : c + at - S;
                    if (*src & 0x80) {
                        if (fresh >= S * H) fresh = 0;
                        c[x] = older[fresh++] & 0x0F;
                    } else {
                        c[x] = *src;
                        *src |= 0x80;
                    }
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_MinimalStripLoop640x480)->Unit(benchmark::kMicrosecond);

}  // namespace
