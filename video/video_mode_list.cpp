// The mode list of the program options: the modes the adapter offers, in table order.
#include "core/config.h"
#include "video/video_internal.h"
#include "video/video_modes.h"

namespace {

// The mode number of the i-th available mode, -1 past the end.
int available_mode(int i) {
    if (i < 0) return -1;
    for (int m = 0; m < video_mode_count; ++m)
        if (video_detail::availability(adapter_code(), m) && i-- == 0) return m;
    return -1;
}

}  // namespace

int available_mode_count() {
    int count = 0;
    for (int m = 0; m < video_mode_count; ++m)
        if (video_detail::availability(adapter_code(), m)) ++count;
    return count;
}

const char* available_mode_name(int i) {
    int m = available_mode(i);
    return m < 0 ? nullptr : video_modes()[static_cast<std::size_t>(m)].name;
}

int available_mode_position_of_current() {
    int position = 0;
    for (int m = 0; m < current_mode_number() && m < video_mode_count; ++m)
        if (video_detail::availability(adapter_code(), m)) ++position;
    return position;
}

void choose_available_mode(int i, ColorMap* map) {
    int mode = available_mode(i);
    int driver = 0, driverMode = 0;
    if (mode < 0 || !mode_driver(mode, &driver, &driverMode)) return;
    config.videoMode = static_cast<uint16_t>(mode);
    set_video_mode(driver, driverMode, map);
}
