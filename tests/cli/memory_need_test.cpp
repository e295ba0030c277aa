// The memory a batch counts for each picture, from its header alone, and the workers
// that fit in the machine's memory.
#include "cli/memory_need.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

constexpr uint64_t mib = uint64_t{1} << 20;

// Headers only: the pictures' data is never read for the count.
TEST(MemoryNeed, CountsThePicturesSamplesFromTheHeader) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string header;
        uint64_t samples;  // bytes of the samples the picture keeps
    };
    std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    const Case cases[] = {
        {"grey16.pgm", "P5\n8192 8192\n65535\n", 8192ull * 8192 * 2},
        {"colour.ppm", "P6 # made here\n8000 6000 255\n", 8000ull * 6000 * 3},
        {"rgb16.png", png + std::string("\0\0\x20\0\0\0\x20\0\x10\x02\0\0\0", 13), 8192ull * 8192 * 6},
        {"grey8.png", png + std::string("\0\0\x20\0\0\0\x20\0\x08\x00\0\0\0", 13), 8192ull * 8192},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.header);
        const uint64_t need = memoryNeed(dir.file(c.name));
        EXPECT_GE(need, c.samples) << c.name;
        EXPECT_LE(need, c.samples + 160 * mib) << c.name;
    }
    // Not a picture it knows: a few times the file.
    dir.write("other.bin", std::string(10 * mib, 'x'));
    EXPECT_GE(memoryNeed(dir.file("other.bin")), 40 * mib);
}

TEST(MemoryNeed, WorkersThatFit) {
    EXPECT_EQ(workersThatFit(8, 1024 * mib, {100 * mib, 300 * mib}), 3);
    EXPECT_EQ(workersThatFit(8, 100 * mib, {300 * mib}), 1);    // always one
    EXPECT_EQ(workersThatFit(2, 10240 * mib, {300 * mib}), 2);  // never more than asked
    EXPECT_EQ(workersThatFit(6, 0, {300 * mib}), 6);            // memory unknown
}

}  // namespace
