// The check before every main-menu action: a damaged heap, or memory an action kept,
// ends the program with its internal error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/heap/heap.h"
#include "shell/main_menu.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs `body` in a child process whose standard output goes to a file; gives back
// what it printed.
template <typename Body>
std::string stdoutOfDeath(const TempDir& dir, Body body) {
    std::string path = dir.file("out.txt");
    EXPECT_EXIT(
        {
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            body();
        },
        testing::ExitedWithCode(1), "");
    return dir.read("out.txt");
}

TEST(MemoryCheck, MemoryKeptByAnActionEndsTheNextAction) {
    TempDir dir;
    std::string out = stdoutOfDeath(dir, [] {
        heap::init(640 * 1024);
        checkMemory();
        void* kept = heap::alloc(100);
        (void)kept;
        checkMemory();
    });
    EXPECT_EQ(out, "Internal Error: main line 165\n");
}

TEST(MemoryCheck, DamagedHeapEndsTheNextAction) {
    TempDir dir;
    std::string out = stdoutOfDeath(dir, [] {
        heap::init(640 * 1024);
        auto* block = static_cast<uint8_t*>(heap::alloc(64));
        heap::alloc(64);
        // A write past the end of the first block runs over the next block's bookkeeping.
        std::memset(block, 0xA5, 64 + 32);
        checkMemory();
    });
    EXPECT_EQ(out, "Internal Error: main line 144\n");
}

TEST(MemoryCheck, ActionsThatGiveBackTheirMemoryPass) {
    heap::init(640 * 1024);
    checkMemory();
    void* a = heap::alloc(1000);
    void* b = heap::alloc(2000);
    EXPECT_EQ(isLastHeapBlock(b), 1);
    EXPECT_EQ(isLastHeapBlock(a), 0);
    heap::free(a);
    heap::free(b);
    checkMemory();  // the same free memory above the top as before
    SUCCEED();
}

}  // namespace
