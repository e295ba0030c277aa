// Writing an RGB picture as a PNG file (8 bits per component, no time stamp, so the
// same picture always gives the same bytes).
#pragma once

#include <string>

#include "platform/host/screen_image.h"

namespace host {

bool write_png(const std::string& path, const ScreenImage& image);

}  // namespace host
