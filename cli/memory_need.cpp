/*
 * Estimates the memory a picture's conversion takes and limits the number of workers by it.
 * memoryNeed() reads at most the first 64 KB of a file, chooses a header parser by the leading
 * bytes, and adds file, samples and canvas to a fixed base. workersThatFit() then divides the
 * available memory by the largest need. Failures never stop a run: they only lead to a rougher
 * estimate or to the wanted count of workers.
 */
#include "cli/memory_need.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/canvas.h"

namespace {

struct Shape {
    uint64_t width = 0, height = 0;
    int channels = 1;  // of the samples kept: 1 grey or colour numbers, 3 colour
    int bytes = 1;     // a sample
};

uint32_t be16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

bool pngShape(const uint8_t* h, std::size_t n, Shape& s) {
    // The last byte read below is h[25], hence at least 26.
    if (n < 26 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    s.width = be32(h + 16);
    s.height = be32(h + 20);
    s.bytes = h[24] == 16 ? 2 : 1;
    // Colour types 2 and 6 are RGB without and with alpha; alpha is not counted. Grey and palette
    // pictures keep one channel.
    s.channels = h[25] == 2 || h[25] == 6 ? 3 : 1;
    return true;
}

bool pnmShape(const uint8_t* h, std::size_t n, Shape& s) {
    uint64_t v[3] = {};
    std::size_t at = 2;
    // Reads width, height and largest sample value, skipping blanks and comments before each. "P6
    // 640 480 65535" gives 640 by 480, 3 channels and 2 bytes a sample.
    for (uint64_t& value : v) {
        while (at < n && (std::strchr(" \t\r\n", h[at]) || h[at] == '#')) {
            if (h[at] == '#')
                while (at < n && h[at] != '\n') ++at;
            else
                ++at;
        }
        if (at >= n || h[at] < '0' || h[at] > '9') return false;
        while (at < n && h[at] >= '0' && h[at] <= '9' && value < 0xFFFFFFFFull) value = value * 10 + (h[at++] - '0');
    }
    s.width = v[0];
    s.height = v[1];
    s.bytes = v[2] > 255 ? 2 : 1;
    s.channels = h[1] == '3' || h[1] == '6' ? 3 : 1;
    return true;
}

bool pcxShape(const uint8_t* h, std::size_t n, Shape& s) {
    if (n < 128) return false;
    auto le16 = [&](std::size_t at) { return uint32_t{h[at]} | uint32_t{h[at + 1]} << 8; };
    // The corners are inclusive: 0 to 639 is 640 wide. Reversed corners give 0 instead of wrapping
    // round to a huge unsigned number.
    s.width = le16(8) >= le16(4) ? le16(8) - le16(4) + 1 : 0;
    s.height = le16(10) >= le16(6) ? le16(10) - le16(6) + 1 : 0;
    s.channels = h[65] == 3 ? 3 : 1;
    return true;
}

bool jpegShape(const uint8_t* h, std::size_t n, Shape& s) {
    // Walks the segments after the two-byte start marker until a frame header gives the size. The
    // bound keeps h[at + 9], the furthest byte read, inside the buffer.
    for (std::size_t at = 2; at + 9 < n;) {
        if (h[at] != 0xFF) return false;
        const uint8_t marker = h[at + 1];
        // C0 to CF are frame headers except C4, C8 and CC, which carry no picture size.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            s.height = be16(h + at + 5);
            s.width = be16(h + at + 7);
            s.channels = h[at + 9] >= 3 ? 3 : 1;
            return true;
        }
        // The stored length counts its own two bytes but not the marker's: a length of 16 moves on
        // by 18.
        at += 2 + be16(h + at + 2);
    }
    // Also reached when the frame header lies beyond the bytes read; the estimate then goes by
    // file size.
    return false;
}

}  // namespace

uint64_t memoryNeed(const std::string& path) {
    constexpr uint64_t base = uint64_t{32} << 20;  // the virtual PC, buffers, libraries
    // A pipe is not waited for here: its picture is counted when it comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return base;
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return base;
    }
    const uint64_t fileBytes = static_cast<uint64_t>(st.st_size);
    uint8_t head[65536];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    ::close(fd);
    const std::size_t n = got > 0 ? static_cast<std::size_t>(got) : 0;
    Shape s;
    const bool known = n >= 4 && ((head[0] == 0x89 && pngShape(head, n, s)) ||
                                  (head[0] == 'P' && std::strchr("2356", head[1]) && pnmShape(head, n, s)) ||
                                  (head[0] == 0x0A && pcxShape(head, n, s)) ||
                                  (head[0] == 0xFF && head[1] == 0xD8 && jpegShape(head, n, s)));
    // Files up to 256 MB are in memory whole while they are read.
    const uint64_t filePages = std::min<uint64_t>(fileBytes, uint64_t{256} << 20);
    // Without a shape the samples are guessed at four times the file: 10 MB gives 32 + 10 + 40 =
    // 82 MB.
    if (!known) return base + filePages + 4 * fileBytes;
    const uint64_t samples = s.width * s.height * static_cast<uint64_t>(s.channels * s.bytes);
    // Only the canvas is capped on each side; the samples above count the picture at its full
    // size.
    const uint64_t canvas = std::min<uint64_t>(s.width, max_canvas_width) * std::min<uint64_t>(s.height, max_canvas_height);
    return base + filePages + samples + canvas * static_cast<uint64_t>(s.channels * s.bytes + 1);
}

uint64_t availableMemory() {
    FILE* f = std::fopen("/proc/meminfo", "r");
    // Zero stands for unknown, and workersThatFit() then leaves the wanted count alone.
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return kb * 1024;
}

int workersThatFit(int wanted, uint64_t available, const std::vector<uint64_t>& needs) {
    if (available == 0 || needs.empty()) return wanted;
    // Jobs of the largest size may run side by side, so it sets the share for each worker. The
    // floor of 1 avoids dividing by zero when every need is 0, as for standard input.
    const uint64_t largest = std::max<uint64_t>(1, *std::max_element(needs.begin(), needs.end()));
    const uint64_t fit = available / largest;
    // With 8 GB available and a largest need of 3 GB, two workers run. One is kept even when the
    // largest picture does not fit.
    return static_cast<int>(std::clamp<uint64_t>(fit, 1, static_cast<uint64_t>(std::max(wanted, 1))));
}
