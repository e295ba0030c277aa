// Driver registration and adapter detection.
#include <array>
#include <cstring>
#include <optional>

#include "platform/settings.h"
#include "video/gfx/drivers.h"
#include "video/gfx/state.h"

namespace gfx {

namespace {

// The drivers the library knows, numbered as registerfarbgidriver reports them.
constexpr const char* driver_names[] = {"CGA", "EGAVGA", "HERC"};
static_assert(std::size(driver_names) == 3);

std::array<std::optional<driver_format::Driver>, std::size(driver_names)> registered;

// The highest mode of each adapter (by adapter code), as the classic numbering has them;
// the MCGA runs the CGA driver here, whose highest mode is 4.
constexpr int highest_mode[] = {0, 4, 4, 1, 1, 3, 1, 0, 5, 2, 0};
static_assert(std::size(highest_mode) == 11);

int register_image(const void* image, std::size_t available) {
    auto driver = driver_format::parse(static_cast<const uint8_t*>(image), available);
    if (driver) {
        for (std::size_t i = 0; i < std::size(driver_names); ++i)
            if (driver->name == driver_names[i]) {
                registered[i] = std::move(driver);
                return static_cast<int>(i) + 1;
            }
    }
    detail::report(grInvalidDriver);
    return grInvalidDriver;
}

}  // namespace

int registerfarbgidriver(const void* image) { return register_image(image, driver_format::max_size); }
int registerfarbgidriver(const void* image, std::size_t size) { return register_image(image, size); }

void detectgraph(int* driver, int* mode) {
    const int adapter = static_cast<int>(settings::get().adapter);
    if (driver) *driver = adapter;
    if (mode) *mode = (adapter >= 1 && adapter <= 10) ? highest_mode[adapter] : 0;
}

namespace detail {

const driver_format::ModeRow* find_mode(int adapter, int mode, int* error) {
    bool served = false;
    for (const auto& d : registered) {
        if (!d) continue;
        for (const auto& row : d->rows) {
            if (row.adapter != adapter) continue;
            served = true;
            if (row.mode == mode) return &row;
        }
    }
    *error = served ? grInvalidMode : grInvalidDriver;
    return nullptr;
}

}  // namespace detail

}  // namespace gfx
