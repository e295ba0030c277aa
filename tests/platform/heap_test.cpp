/*
 * Checks a first-fit heap in one fixed arena: allocating, freeing with merging, resizing the
 * top-most block and noticing damage. The tests start from an empty arena and work out expected
 * sizes with block_bytes, which includes the header. Their main measure is free_above_top, the
 * space past the highest block in use. Holes below that block do not count in it, so it tells
 * whether a request reused a hole or raised the top. Between steps check() gives heap_empty,
 * heap_ok or, after damage, a negative value.
 */
#include "platform/heap/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A whole number of 16-byte paragraphs, so a single block can fill it exactly.
constexpr std::size_t arena = 64 * 1024;

// A block of n bytes takes a header paragraph plus n rounded up to paragraphs.
constexpr uint32_t block_bytes(std::size_t n) { return static_cast<uint32_t>(16 + (n + 15) / 16 * 16); }

// Starting the heap anew for each test lets a test leave blocks allocated without affecting the
// next one.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { heap::init(arena); }
    static char* bytes(void* p) { return static_cast<char*>(p); }
};

TEST_F(HeapTest, FreeMemoryAboveTheTopFollowsTheHighestBlock) {
    EXPECT_EQ(heap::arena_size(), arena);
    EXPECT_EQ(heap::free_above_top(), arena);
    EXPECT_EQ(heap::check(), heap::heap_empty);

    void* a = heap::alloc(100);
    // A request for 0 bytes still gives a block of its own, as large as one for 1 byte: 32 bytes
    // with the header. That is why the sum below uses block_bytes(1); block_bytes(0) would be 16.
    void* b = heap::alloc(0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(heap::free_above_top(), arena - block_bytes(100) - block_bytes(1));
    EXPECT_EQ(heap::check(), heap::heap_ok);

    heap::free(b);
    heap::free(a);
    EXPECT_EQ(heap::free_above_top(), arena);
    EXPECT_EQ(heap::check(), heap::heap_empty);
    heap::free(nullptr);
    EXPECT_EQ(heap::check(), heap::heap_empty);
}

TEST_F(HeapTest, TheWholeArenaAndNoMore) {
    EXPECT_EQ(heap::alloc(arena), nullptr);
    EXPECT_EQ(heap::alloc(arena - 15), nullptr);  // its header does not fit any more
    // 65520 bytes are 4095 whole paragraphs, which with the header make exactly 65536. One byte
    // more would round up to another paragraph.
    void* all = heap::alloc(arena - 16);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap::free_above_top(), 0u);
    EXPECT_EQ(heap::alloc(1), nullptr);
    heap::free(all);
    EXPECT_EQ(heap::free_above_top(), arena);
}

// Top-most means highest in the arena among the blocks in use, so freeing b passes the role to a.
TEST_F(HeapTest, TopMostBlock) {
    void* a = heap::alloc(10);
    void* b = heap::alloc(10);
    EXPECT_FALSE(heap::is_last_block(a));
    EXPECT_TRUE(heap::is_last_block(b));
    heap::free(b);
    EXPECT_TRUE(heap::is_last_block(a));
    EXPECT_FALSE(heap::is_last_block(nullptr));
}

TEST_F(HeapTest, TheTopMostBlockShrinksAndGrowsInPlace) {
    void* a = heap::alloc(100);
    char* b = bytes(heap::alloc(1000));
    ASSERT_TRUE(a && b);
    std::memset(b, 'x', 1000);
    const uint32_t full = heap::free_above_top();
    ASSERT_TRUE(heap::resize_last_block(b, 40));
    // The block goes from 1024 bytes to 64, so 960 return to the space above the top.
    EXPECT_EQ(heap::free_above_top(), full + block_bytes(1000) - block_bytes(40));
    EXPECT_EQ(heap::check(), heap::heap_ok);
    // What was freed is handed out next; the kept bytes stay where they were.
    void* lent = heap::alloc(500);
    // Data starts 16 bytes after its header, so the distance between the data of two neighbours is
    // the lower block's full size.
    EXPECT_EQ(bytes(lent), b + block_bytes(40));
    EXPECT_FALSE(heap::resize_last_block(b, 1000));  // no longer the top-most block
    heap::free(lent);
    ASSERT_TRUE(heap::resize_last_block(b, 1000));
    EXPECT_EQ(heap::free_above_top(), full);
    // Only the first 40 bytes are compared, because the rest was given up by the shrink and lent
    // out in between.
    EXPECT_EQ(std::string(b, 40), std::string(40, 'x'));
    EXPECT_EQ(heap::check(), heap::heap_ok);
    // Not the top-most block, not a block, or more than the arena holds: nothing changes.
    EXPECT_FALSE(heap::resize_last_block(a, 10));
    // This address is on a paragraph boundary inside b's data, so alignment alone does not make a
    // pointer a block.
    EXPECT_FALSE(heap::resize_last_block(b + 16, 10));
    EXPECT_FALSE(heap::resize_last_block(b, arena));
    EXPECT_EQ(heap::free_above_top(), full);
    EXPECT_EQ(heap::check(), heap::heap_ok);
}

TEST_F(HeapTest, FreeBlocksBelowTheTopAreReusedFirstFit) {
    void* a = heap::alloc(1000);
    void* b = heap::alloc(200);
    // Stays above a and b so that freeing them leaves a hole. Without it the top would sink and
    // their space would join the free space above.
    void* guard = heap::alloc(16);
    uint32_t above = heap::free_above_top();

    heap::free(a);
    heap::free(b);  // merges with a
    EXPECT_EQ(heap::free_above_top(), above);
    EXPECT_EQ(heap::check(), heap::heap_ok);

    // The merged block is split: the first request takes its start, the next follows.
    void* c = heap::alloc(100);
    void* d = heap::alloc(100);
    EXPECT_EQ(c, a);
    EXPECT_EQ(bytes(d), bytes(a) + block_bytes(100));
    // The hole is 1024 + 224 = 1248 bytes. Two blocks of 128 leave 992, and the header takes 16,
    // so a request of 976 fills it exactly.
    void* e = heap::alloc(block_bytes(1000) + block_bytes(200) - 2 * block_bytes(100) - 16);  // the rest
    EXPECT_EQ(bytes(e), bytes(a) + 2 * block_bytes(100));
    EXPECT_EQ(heap::free_above_top(), above);
    // e was allocated last, but guard lies above it.
    EXPECT_FALSE(heap::is_last_block(e));
    EXPECT_EQ(heap::check(), heap::heap_ok);

    // Too big for any hole: from above the top.
    void* f = heap::alloc(2000);
    EXPECT_TRUE(heap::is_last_block(f));
    EXPECT_EQ(heap::free_above_top(), above - block_bytes(2000));
    // The lower blocks go first and become holes; freeing guard at the end must take the top down
    // past them to the arena's start.
    for (void* p : {c, d, e, f, guard}) heap::free(p);
    EXPECT_EQ(heap::free_above_top(), arena);
    EXPECT_EQ(heap::check(), heap::heap_empty);
}

TEST_F(HeapTest, FreeingTheTopBlockLowersTheTopPastFreeBlocksBelow) {
    void* a = heap::alloc(50);
    void* b = heap::alloc(50);
    void* c = heap::alloc(50);
    heap::free(b);
    uint32_t with_c = heap::free_above_top();
    heap::free(c);  // b's hole merges into the space above the top
    // Each block is 80 bytes, so 160 come back: c itself and the hole that b left, which with_c
    // did not count.
    EXPECT_EQ(heap::free_above_top(), with_c + 2 * block_bytes(50));
    EXPECT_TRUE(heap::is_last_block(a));
    // Freeing in an order that leaves a hole below the top keeps the top up.
    void* d = heap::alloc(50);
    heap::free(a);
    EXPECT_EQ(heap::free_above_top(), arena - 2 * block_bytes(50));
    heap::free(d);
    EXPECT_EQ(heap::free_above_top(), arena);
    EXPECT_EQ(heap::check(), heap::heap_empty);
}

TEST_F(HeapTest, LinearAddressStartsAtTheArenaBase) {
    void* a = heap::alloc(1);
    void* b = heap::alloc(1);
    // The first block's header fills the arena's first 16 bytes, so its data begins just after.
    EXPECT_EQ(heap::linear_address(a), heap::arena_base_linear + 16);
    EXPECT_EQ(heap::linear_address(b), heap::arena_base_linear + 16 + block_bytes(1));
}

TEST_F(HeapTest, DamageIsDetected) {
    struct Case {
        const char* what;
        // True for damage to a block that is already free; low is then released before damage
        // runs.
        bool free_low_first;
        // low has 16 bytes of data and high's header follows at high - 16, so writing 32 bytes
        // from low overwrites that whole header.
        void (*damage)(char* low, char* high);
    };
    const Case cases[] = {
        {"writing over a block's end into the next header", false,
         [](char* low, char*) { std::memset(low, 0x55, 32); }},
        {"one byte of the next header changed", false, [](char*, char* high) { high[-16 + 4] ^= 1; }},
        {"a free block's list links changed", true, [](char* low, char*) { low[0] ^= 0x10; }},
        {"freeing a pointer that is no block", false, [](char*, char* high) { heap::free(high + 16); }},
        {"freeing a block twice", true, [](char* low, char*) { heap::free(low); }},
    };
    for (const Case& c : cases) {
        heap::init(arena);
        char* low = bytes(heap::alloc(16));
        char* high = bytes(heap::alloc(16));
        // A third block keeps high below the top. Its header is at high + 16, the address that one
        // case tries to free.
        heap::alloc(16);
        if (c.free_low_first) heap::free(low);
        // Shows that the negative result below comes from the damage and not from the setup.
        ASSERT_EQ(heap::check(), heap::heap_ok) << c.what;
        c.damage(low, high);
        // A wrong free returns to its caller like a good one; it shows up here, in the next check.
        EXPECT_LT(heap::check(), 0) << c.what;
    }
}

}  // namespace
