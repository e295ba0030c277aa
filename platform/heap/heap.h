// The conventional-memory heap of the virtual PC: one fixed arena handed out by a
// first-fit allocator that grows a "top" upwards, as a DOS C library's far heap does.
// The program's large allocations come from here so that "not enough memory" paths,
// the free-memory figures and the per-action memory check behave as on the PC.
#pragma once

#include <cstddef>
#include <cstdint>

namespace heap {

// (Re)creates the arena; every earlier block becomes invalid.
void init(std::size_t bytes);
std::size_t arena_size();

// Null when no free block below the top nor the space above it can take n bytes.
void* alloc(std::size_t n);
void free(void* block);  // null is ignored

// Bytes between the heap's top and the end of the arena (the C library's coreleft()).
uint32_t free_above_top();

// Negative when the heap's bookkeeping is damaged, else positive (heapcheck()).
int check();

// True when no block lies after this one: it is the top-most block of the heap.
bool is_last_block(const void* block);

// The block's linear address on the PC (arena base paragraph × 16 + its offset).
uint32_t linear_address(const void* block);

}  // namespace heap
