// The registered graphics drivers (internal): what initgraph may start.
#pragma once

#include "video/gfx/driver_format.h"

namespace gfx::detail {

// The row of a registered driver that serves `adapter` in `mode`; null with *error set
// to grInvalidDriver (no registered driver serves the adapter) or grInvalidMode.
const driver_format::ModeRow* find_mode(int adapter, int mode, int* error);

}  // namespace gfx::detail
