/*
 * Hands out blocks from a single arena, addressed by paragraph index, with the bookkeeping stored
 * in the arena itself ahead of each payload. An allocation takes the lowest free block that is
 * large enough, or else raises the top; freeing merges a block with its free neighbours or brings
 * the top down. Pointers passed in are first turned back into a header index, and a header that
 * does not hold up is refused. The functions share one global arena with no locking, and it has no
 * capacity until it has been initialised.
 */
#include "platform/heap/heap.h"

#include <cstdlib>
#include <memory>

#include "platform/little_endian.h"

namespace heap {
namespace {

// Block header, one paragraph, little-endian:
//   0 u16 magic, 2 u16 state, 4 u32 size in paragraphs (header included),
//   8 u32 size of the block just below (0 for the first), 12 u32 checksum.
// A free block keeps its free-list links in its first payload paragraph:
//   16 u32 next free block, 20 u32 previous free block, 24 u32 link checksum.
constexpr uint16_t block_magic = 0x4D48;
constexpr uint16_t state_used = 0xA55A, state_free = 0x5AA5;
// Cannot clash with a real index, because init() caps the arena at 0xFFFFFF paragraphs.
constexpr uint32_t no_block = 0xFFFFFFFF;
constexpr uint32_t min_block = 2;  // header + one paragraph for the free-list links

struct Header {
    uint16_t magic = 0, state = 0;
    uint32_t size = 0, prev_size = 0, checksum = 0;
};

// The buffer comes from aligned_alloc, so the C library must release it. The std:: matters: inside
// this namespace a plain free would mean the heap's own function for blocks.
struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};

// The blocks fill the paragraphs from 0 to top without gaps. The highest one is always in use,
// since free() lowers the top instead of listing a free block there, and two free blocks never
// touch. The default values describe an empty heap with no room.
struct Arena {
    std::unique_ptr<uint8_t, FreeDeleter> bytes;
    uint32_t paragraphs = 0;
    uint32_t top = 0;               // paragraph just past the highest block
    uint32_t last = no_block;       // the highest block
    uint32_t first_free = no_block; // free blocks below the top, by address
    bool damaged = false;           // a bad pointer was freed
};

Arena arena;

uint8_t* at(uint32_t para) { return arena.bytes.get() + std::size_t{para} * paragraph; }

// Covers every field but the checksum itself. The two sizes have different multipliers, so
// swapping them changes the sum. Any change to a header must go through write_header() to keep the
// sum right.
uint32_t header_sum(const Header& h) {
    return (uint32_t{h.magic} << 16 | h.state) ^ (h.size * 2654435761u) ^ (h.prev_size * 40503u) ^ 0x1F3D5B79u;
}
uint32_t link_sum(uint32_t next, uint32_t prev) { return (next * 2246822519u) ^ (prev * 3266489917u) ^ 0x7A3Cu; }

Header read_header(uint32_t para) {
    const uint8_t* p = at(para);
    return {get_le16(p), get_le16(p + 2), get_le32(p + 4), get_le32(p + 8), get_le32(p + 12)};
}

void write_header(uint32_t para, uint16_t state, uint32_t size, uint32_t prev_size) {
    Header h{block_magic, state, size, prev_size, 0};
    uint8_t* p = at(para);
    put_le16(p, h.magic);
    put_le16(p + 2, h.state);
    put_le32(p + 4, h.size);
    put_le32(p + 8, h.prev_size);
    put_le32(p + 12, header_sum(h));
}

bool header_sound(const Header& h) {
    return h.magic == block_magic && (h.state == state_used || h.state == state_free) && h.size >= min_block &&
           h.checksum == header_sum(h);
}

uint32_t next_free(uint32_t para) { return get_le32(at(para) + 16); }
uint32_t prev_free(uint32_t para) { return get_le32(at(para) + 20); }
// Overwrites the first payload paragraph, so it may only be used on a block that is free or about
// to be.
void write_links(uint32_t para, uint32_t next, uint32_t prev) {
    uint8_t* p = at(para) + 16;
    put_le32(p, next);
    put_le32(p + 4, prev);
    put_le32(p + 8, link_sum(next, prev));
}
void set_next(uint32_t para, uint32_t next) { write_links(para, next, prev_free(para)); }
void set_prev(uint32_t para, uint32_t prev) { write_links(para, next_free(para), prev); }

// Joins the two neighbours in the list and leaves the block's own header and links as they were;
// the caller then reuses the block, absorbs it or drops the top below it.
void unlink_free(uint32_t para) {
    uint32_t next = next_free(para), prev = prev_free(para);
    if (prev == no_block) arena.first_free = next;
    else set_next(prev, next);
    if (next != no_block) set_prev(next, prev);
}

// Inserts a free block in address order, so that first fit takes the lowest block.
void link_free(uint32_t para) {
    uint32_t prev = no_block, next = arena.first_free;
    // Stops at the first free block above para, which leaves prev and next on either side of it.
    while (next != no_block && next < para) {
        prev = next;
        next = next_free(next);
    }
    write_links(para, next, prev);
    if (prev == no_block) arena.first_free = para;
    else set_next(prev, para);
    if (next != no_block) set_prev(next, para);
}

// Keeps the "size below" field of the block after `para` in step with its size.
void update_follower(uint32_t para, uint32_t size) {
    uint32_t next = para + size;
    // The highest block has no follower, and what lies past the top is not a header.
    if (next >= arena.top) return;
    Header h = read_header(next);
    write_header(next, h.state, h.size, size);
}

// The header paragraph of a live block, or no_block when `block` is not one.
uint32_t block_of(const void* block) {
    if (!block || !arena.bytes) return no_block;
    auto* p = static_cast<const uint8_t*>(block);
    const uint8_t* base = arena.bytes.get();
    // The first payload starts one paragraph in, after its header, so a lower pointer cannot be a
    // block.
    if (p < base + paragraph || p >= base + std::size_t{arena.top} * paragraph) return no_block;
    auto offset = static_cast<std::size_t>(p - base);
    if (offset % paragraph != 0) return no_block;
    // The header sits one paragraph before the payload: byte offset 48 is paragraph 3, so the
    // header is at 2.
    auto para = static_cast<uint32_t>(offset / paragraph) - 1;
    Header h = read_header(para);
    if (!header_sound(h) || h.state != state_used || para + h.size > arena.top) return no_block;
    return para;
}

void* payload(uint32_t para) { return at(para) + paragraph; }

}  // namespace

// Assigning a fresh Arena releases the old buffer and clears the damage mark. If the host has no
// memory, the capacity becomes 0 and alloc() returns null from then on.
void init(std::size_t bytes) {
    arena = Arena{};
    std::size_t paras = bytes / paragraph;
    // At this cap the arena is 268,435,440 bytes, so byte counts and offsets within it fit in 32
    // bits.
    if (paras > 0xFFFFFF) paras = 0xFFFFFF;
    arena.paragraphs = static_cast<uint32_t>(paras);
    if (paras > 0) arena.bytes.reset(static_cast<uint8_t*>(std::aligned_alloc(paragraph, paras * paragraph)));
    if (!arena.bytes) arena.paragraphs = 0;
}

std::size_t arena_size() { return std::size_t{arena.paragraphs} * paragraph; }

void* alloc(std::size_t n) {
    // Also bounds n before the rounding below, so neither the sum nor the cast to 32 bits can
    // overflow.
    if (n > arena_size()) return nullptr;
    // One paragraph for the header plus the payload rounded up: 40 bytes need 1 + 3 = 4
    // paragraphs.
    uint32_t need = 1 + static_cast<uint32_t>((n + paragraph - 1) / paragraph);
    if (need < min_block) need = min_block;

    for (uint32_t para = arena.first_free; para != no_block; para = next_free(para)) {
        Header h = read_header(para);
        if (h.size < need) continue;
        // A remainder too small to be a block goes out with the allocation. With a need of 4, a
        // free block of 10 leaves a free block of 6, while one of 5 is handed out whole.
        if (h.size - need >= min_block) {
            // Split: the low part is handed out, the rest stays free in the same place.
            uint32_t rest = para + need, prev = prev_free(para), next = next_free(para);
            write_header(rest, state_free, h.size - need, need);
            write_links(rest, next, prev);
            if (prev == no_block) arena.first_free = rest;
            else set_next(prev, rest);
            if (next != no_block) set_prev(next, rest);
            update_follower(rest, h.size - need);
            write_header(para, state_used, need, h.prev_size);
        } else {
            unlink_free(para);
            write_header(para, state_used, h.size, h.prev_size);
        }
        return payload(para);
    }

    if (arena.paragraphs - arena.top < need) return nullptr;
    uint32_t para = arena.top;
    uint32_t below = arena.last == no_block ? 0 : read_header(arena.last).size;
    write_header(para, state_used, need, below);
    arena.top += need;
    arena.last = para;
    return payload(para);
}

void free(void* block) {
    if (!block) return;
    uint32_t para = block_of(block);
    if (para == no_block) {
        arena.damaged = true;
        return;
    }
    Header h = read_header(para);
    // A size of 0 below can only mean the first block, as no block is smaller than min_block.
    uint32_t below = h.prev_size == 0 ? no_block : para - h.prev_size;

    if (para + h.size == arena.top) {
        // The top-most block: the top comes down, past a free block just below it.
        arena.top = para;
        arena.last = below;
        if (below != no_block) {
            Header b = read_header(below);
            // One step down is enough, because a block below a free one is in use. With blocks of
            // 3 (used), 2 (free) and 4 paragraphs, freeing the last takes the top from 9 to 5,
            // then to 3, and last becomes 0.
            if (b.state == state_free) {
                unlink_free(below);
                arena.top = below;
                arena.last = b.prev_size == 0 ? no_block : below - b.prev_size;
            }
        }
        return;
    }

    uint32_t start = para, size = h.size, prev_size = h.prev_size;
    Header next = read_header(para + h.size);
    // The block above leaves the list before its paragraphs are absorbed, so no link is left
    // pointing inside the merged block.
    if (next.state == state_free) {
        unlink_free(para + h.size);
        size += next.size;
    }
    if (below != no_block) {
        Header b = read_header(below);
        if (b.state == state_free) {
            // Merge into the free block below; it keeps its place in the free list.
            start = below;
            size += b.size;
            prev_size = b.prev_size;
            write_header(start, state_free, size, prev_size);
            update_follower(start, size);
            return;
        }
    }
    write_header(start, state_free, size, prev_size);
    link_free(start);
    update_follower(start, size);
}

uint32_t free_above_top() { return (arena.paragraphs - arena.top) * static_cast<uint32_t>(paragraph); }

// Walks the blocks by address, then the free list, and requires the two to agree. Damage noted by
// free() is reported until the next init().
int check() {
    if (arena.damaged) return heap_corrupt;
    uint32_t para = 0, prev_size = 0, free_blocks = 0, last = no_block;
    bool prev_was_free = false;
    while (para < arena.top) {
        Header h = read_header(para);
        // The size test keeps the walk inside the arena, and a sound header has a size of at least
        // min_block, so each step moves forward.
        if (!header_sound(h) || h.prev_size != prev_size || h.size > arena.top - para) return heap_corrupt;
        bool is_free = h.state == state_free;
        if (is_free && prev_was_free) return heap_corrupt;  // neighbours would have merged
        free_blocks += is_free ? 1 : 0;
        prev_was_free = is_free;
        prev_size = h.size;
        last = para;
        para += h.size;
    }
    if (para != arena.top || last != arena.last || prev_was_free) return heap_corrupt;

    uint32_t listed = 0, prev = no_block;
    for (uint32_t f = arena.first_free; f != no_block; f = next_free(f)) {
        // The count and the rising addresses end the loop even if damaged links form a cycle, and
        // the bound on f is tested before its header is read.
        if (++listed > free_blocks || f >= arena.top || (prev != no_block && f <= prev)) return heap_corrupt;
        Header h = read_header(f);
        if (!header_sound(h) || h.state != state_free) return heap_corrupt;
        if (prev_free(f) != prev || get_le32(at(f) + 24) != link_sum(next_free(f), prev_free(f))) return heap_corrupt;
        prev = f;
    }
    if (listed != free_blocks) return heap_corrupt;
    return arena.top == 0 ? heap_empty : heap_ok;
}

bool is_last_block(const void* block) {
    uint32_t para = block_of(block);
    return para != no_block && para + read_header(para).size == arena.top;
}

// Only the header and the top change: the block keeps its index, so arena.last stays valid, and no
// follower has a size to update.
bool resize_last_block(void* block, std::size_t n) {
    uint32_t para = block_of(block);
    if (para == no_block || n > arena_size()) return false;
    Header h = read_header(para);
    if (para + h.size != arena.top) return false;
    uint32_t need = 1 + static_cast<uint32_t>((n + paragraph - 1) / paragraph);
    if (need < min_block) need = min_block;
    if (arena.paragraphs - para < need) return false;
    write_header(para, state_used, need, h.prev_size);
    arena.top = para + need;
    return true;
}

// The first block's payload, 16 bytes into the arena, gives 0x20010. The block's header is not
// examined, only that the pointer lies within the arena; otherwise the result is 0.
uint32_t linear_address(const void* block) {
    if (!block || !arena.bytes) return 0;
    auto* p = static_cast<const uint8_t*>(block);
    const uint8_t* base = arena.bytes.get();
    if (p < base || p > base + arena_size()) return 0;
    return arena_base_linear + static_cast<uint32_t>(p - base);
}

}  // namespace heap
