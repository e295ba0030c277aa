// The graphics drivers behind the program code: one buffer, loaded from the program file
// on demand and registered with the graphics library as a driver held in memory.
#include <cstdio>
#include <iterator>

#include "core/internal_error.h"
#include "core/program.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "resource_layout.h"
#include "video/gfx/graphics.h"
#include "video/video_internal.h"

namespace {

// driver file serving each adapter code (0 = none serves it)
constexpr int driver_file_of[11] = {0, 1, 1, 2, 2, 2, 0, 3, 0, 2, 0};
static_assert(std::size(driver_file_of) == 11);

void* buffer = nullptr;
int loaded = 0;  // driver file now in the buffer, 0 = none
int loads = 0;

bool read_driver(int file) {
    dos::File* f = dos::fopen(programPath, "rb");
    if (!f) return false;
    ++loads;
    auto size = static_cast<std::size_t>(res::driver_size[file]);
    bool ok = dos::fseek(f, res::driver_offset[file], SEEK_END) == 0 && dos::fread(buffer, 1, size, f) == size;
    dos::fclose(f);
    return ok && gfx::registerfarbgidriver(buffer, size) >= 0;
}

}  // namespace

namespace video_detail {

int driver_file_for(int driver) {
    int file = driver >= 0 && driver < 11 ? driver_file_of[driver] : 0;
    if (file == 0) InternalError("vidstuff", 198);
    return file;
}

bool allocate_driver_buffer() {
    if (!buffer) buffer = heap::alloc(static_cast<std::size_t>(res::driver_buffer_size));
    loaded = 0;
    return buffer != nullptr;
}

bool load_driver(int file) {
    if (file == loaded) return true;
    if (!buffer || file < 1 || file > 3) return false;
    loaded = read_driver(file) ? file : 0;
    return loaded != 0;
}

void free_driver_buffer() {
    heap::free(buffer);
    buffer = nullptr;
    loaded = 0;
}

}  // namespace video_detail

int video_driver_loads() { return loads; }
