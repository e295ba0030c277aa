// The graphics library's work memory: its one request is served from a 4096-byte block
// taken from the heap at start-up, so a mode switch never depends on free memory.
#include <cstddef>

#include "core/internal_error.h"
#include "platform/heap/heap.h"
#include "video/gfx/graphics.h"
#include "video/video_internal.h"
#include "video/video_modes.h"

namespace {

constexpr std::size_t block_size = 4096;
void* block = nullptr;

}  // namespace

void* graphics_memory_get(std::size_t size) {
    if (size != block_size) InternalError("vidstuff", 698);
    return block;
}

void graphics_memory_release(void* released, std::size_t size) {
    if (released != block) InternalError("vidstuff", 708);
    if (size != block_size) InternalError("vidstuff", 709);
}

namespace video_detail {

bool allocate_graphics_memory() {
    gfx::set_memory_hooks(graphics_memory_get, graphics_memory_release);
    if (!block) block = heap::alloc(block_size);
    return block != nullptr;
}

void free_graphics_memory() {
    heap::free(block);
    block = nullptr;
}

}  // namespace video_detail
