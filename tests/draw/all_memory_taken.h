// Every free byte of the heap taken while the object lives: the paths that find memory
// short.
#pragma once

#include <vector>

#include "platform/heap/heap.h"

struct AllMemoryTaken {
    std::vector<void*> blocks;
    AllMemoryTaken() {
        for (std::size_t size : {std::size_t{4096}, std::size_t{256}, std::size_t{16}, std::size_t{0}})
            while (void* b = heap::alloc(size)) blocks.push_back(b);
    }
    ~AllMemoryTaken() {
        for (void* b : blocks) heap::free(b);
    }
    AllMemoryTaken(const AllMemoryTaken&) = delete;
    AllMemoryTaken& operator=(const AllMemoryTaken&) = delete;
};
