// Heap sizes that leave a stereogram pass on the 640 x 480 screen (S = 64) just the
// memory it needs, for the tests of what it does with fewer strip buffers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/heap/heap.h"

// The heap size, in KB, whose free memory holds the capture, the fusion pattern and
// `buffers` strip buffers of 64 x 480 bytes, and `extraBlocks` more blocks of
// `extraBytes` in all (a writer's row buffers), beside what is in use now.
inline uint32_t heapKbFor(double buffers, double extraBytes = 0, int extraBlocks = 0) {
    const double block = 16;  // each heap block carries a one-paragraph header
    const double need = (153600 + block) + (16 * 8 + 16 * 32 + block) + buffers * (64 * 480 + block) + extraBytes +
                        extraBlocks * block;
    const std::size_t used = heap::arena_size() - heap::free_above_top();
    return static_cast<uint32_t>((static_cast<double>(used) + need) / 1024 + 1);
}
