// The adapter table, the video mode table and which modes each adapter offers.
#include <array>

#include "video/video_internal.h"
#include "video/video_modes.h"

namespace {

using video_detail::AdapterRow;

// name, default mode, default colour count; indexed by adapter code
constexpr std::array<AdapterRow, adapter_count> adapters = {{
    {"", -1, 0},
    {"CGA", 0, 4},
    {"MCGA", 0, 4},
    {"EGA", 4, 16},
    {"EGA (64K)", 3, 4},
    {"EGA (mono)", 4, 16},
    {"IBM 8514", -1, 0},
    {"Hercules", 6, 3},
    {"ATT400", -1, 0},
    {"VGA", 5, 16},
    {"PC3270", -1, 0},
}};
static_assert(adapters.size() == 11);

// name, driver, driver mode, planes, bits per pixel, width, height, colours
constexpr std::array<VideoMode, video_mode_count> modes = {{
    {"320 x 200   4 Color", 1, 1, 1, 2, 320, 200, 4},
    {"640 x 200   2 Color", 1, 4, 1, 1, 640, 200, 2},
    {"640 x 200  16 Color", 3, -1, 4, 4, 640, 200, 16},
    {"640 x 350   4 Color", 4, 1, 4, 4, 640, 350, 4},
    {"640 x 350  16 Color", 3, 1, 4, 4, 640, 350, 16},
    {"640 x 480  16 Color", 9, 2, 4, 4, 640, 480, 16},
    {"720 x 348     Mono ", 7, 0, 1, 1, 720, 348, 2},
}};
static_assert(modes.size() == 7);

// Driver mode + 1 of each mode (columns 0 .. 6) on each adapter (rows), 0 = not offered.
// The cells hold the driver mode of the mode's own driver, which is read from the row
// of that driver.
constexpr int availability_matrix[adapter_count][video_mode_count] = {
    // 0  1  2  3  4  5  6
    {0, 0, 0, 0, 0, 0, 0},  // none
    {2, 5, 0, 0, 0, 0, 0},  // CGA
    {2, 5, 0, 0, 0, 0, 0},  // MCGA
    {2, 5, 0, 0, 2, 0, 0},  // EGA
    {2, 5, 0, 2, 0, 0, 0},  // EGA (64K)
    {2, 5, 0, 0, 2, 0, 0},  // EGA (mono)
    {0, 0, 0, 0, 0, 0, 0},  // IBM 8514
    {0, 0, 0, 0, 0, 0, 1},  // Hercules
    {0, 0, 0, 0, 0, 0, 0},  // ATT400
    {2, 5, 0, 0, 2, 3, 0},  // VGA
    {0, 0, 0, 0, 0, 0, 0},  // PC3270
};
static_assert(std::size(availability_matrix) == adapter_count);

int adapter = 0;

bool valid_adapter(int code) { return code >= 0 && code < adapter_count; }

}  // namespace

namespace video_detail {

const AdapterRow& adapter_row(int code) { return adapters[static_cast<std::size_t>(valid_adapter(code) ? code : 0)]; }

int availability(int adapterCode, int mode) {
    if (!valid_adapter(adapterCode) || mode < 0 || mode >= video_mode_count) return 0;
    return availability_matrix[adapterCode][mode];
}

void set_adapter(int code) { adapter = code; }

}  // namespace video_detail

const std::array<VideoMode, video_mode_count>& video_modes() { return modes; }

int adapter_code() { return adapter; }
const char* adapter_name(int code) { return video_detail::adapter_row(code).name; }
int adapter_default_mode(int code) { return video_detail::adapter_row(code).defaultMode; }
int adapter_default_colors(int code) { return video_detail::adapter_row(code).defaultColors; }

int mode_driver(int mode, int* driver, int* driverMode) {
    if (video_detail::availability(adapter, mode) == 0) return 0;
    int own = modes[static_cast<std::size_t>(mode)].driver;
    if (driver) *driver = own;
    if (driverMode) *driverMode = video_detail::availability(own, mode) - 1;
    return 1;
}
