// The conventional-memory heap of the virtual PC: one fixed arena handed out by a
// first-fit allocator that grows a "top" upwards, as a DOS C library's far heap does.
// The program's large allocations come from here so that "not enough memory" paths,
// the free-memory figures and the per-action memory check behave as on the PC.
#pragma once

#include <cstddef>
#include <cstdint>

namespace heap {

// Blocks start on paragraphs (16 bytes) and carry a one-paragraph header, which comes
// out of the free memory too: of n free bytes a block can hold n - header_bytes.
constexpr std::size_t paragraph = 16;
constexpr std::size_t header_bytes = paragraph;
// The arena's place in the PC's memory: segment 2000h, where a program of this size
// would find its far heap once its code, data and stack are loaded.
constexpr uint32_t arena_base_linear = 0x20000;

// (Re)creates the arena (rounded down to whole paragraphs); every earlier block
// becomes invalid.
void init(std::size_t bytes);
std::size_t arena_size();

// Null when no free block below the top nor the space above it can take n bytes.
// A request of 0 bytes gets the smallest block. Blocks are 16-byte aligned.
void* alloc(std::size_t n);
// Null is ignored. A pointer that is not a live block is not freed; it marks the heap
// damaged, so that check() reports it.
void free(void* block);

// Bytes between the heap's top and the end of the arena (the C library's coreleft()).
uint32_t free_above_top();

// The C library's heapcheck(): heap_empty (no block) or heap_ok when the bookkeeping
// is sound, heap_corrupt (negative) when it is damaged.
constexpr int heap_corrupt = -1, heap_empty = 1, heap_ok = 2;
int check();

// True when no block lies after this one: it is the top-most block of the heap.
bool is_last_block(const void* block);

// Changes the size of the top-most block in place, keeping its place and the bytes that
// still fit (the C library's setblock on the last block): false, with nothing changed,
// for any other block or when the arena cannot hold the new size.
bool resize_last_block(void* block, std::size_t n);

// The block's linear address on the PC (arena base paragraph × 16 + its offset).
uint32_t linear_address(const void* block);

}  // namespace heap
