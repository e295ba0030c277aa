// The least a random-dot stereogram takes, for bench/cli_bench.sh to measure tessarix
// against: read an 8-bit PGM depth map, link the dots of each row as the engine does
// (each dot a copy of the one a far separation to its left moved by its level, a dot
// copied once giving a fresh dot from two strips to the left), write a raw PGM.
// usage: minimal_stereogram MAP.pgm SEPARATION LEVELS > OUT.pgm
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    FILE* in = std::fopen(argv[1], "rb");
    int w = 0, h = 0, max = 0;
    if (!in || std::fscanf(in, "P5 %d %d %d", &w, &h, &max) != 3 || max != 255 || std::fgetc(in) == EOF) return 1;
    const int s = std::atoi(argv[2]), levels = std::atoi(argv[3]);
    if (s < 2 || s >= w || levels < 1 || levels >= s) return 2;
    std::vector<unsigned char> map(static_cast<std::size_t>(w) * h);
    if (std::fread(map.data(), 1, map.size(), in) != map.size()) return 1;
    std::fclose(in);
    std::vector<unsigned char> out(map.size()), row(static_cast<std::size_t>(w + s)), marked(static_cast<std::size_t>(w + s));
    unsigned shiftOf[256];
    for (int v = 0; v < 256; ++v) shiftOf[v] = static_cast<unsigned>((v * (levels - 1) + 127) / 255);
    unsigned long long random = 1;
    for (int y = 0; y < h; ++y) {
        const unsigned char* depth = map.data() + static_cast<std::size_t>(y) * w;
        for (int j = 0; j < s; ++j) {
            random = random * 6364136223846793005ull + 1442695040888963407ull;
            row[j] = row[j + s] = static_cast<unsigned char>(random >> 60);
        }
        std::memset(marked.data(), 0, marked.size());
        int fresh = 0, older = 0;
        for (int x = s; x < w; ++x) {
            if (x % s == 0 && x >= 2 * s) older += s;
            const int p = x + static_cast<int>(shiftOf[depth[x]]);
            unsigned char dot;
            if (marked[p]) {
                dot = row[older + fresh];
                if (++fresh == s) fresh = 0;
            } else {
                marked[p] = 1;
                dot = row[p];
            }
            row[x + s] = dot;
        }
        unsigned char* o = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = static_cast<unsigned char>(row[x + s] * 17);
    }
    std::printf("P5\n%d %d\n255\n", w, h);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
