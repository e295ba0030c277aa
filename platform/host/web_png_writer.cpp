// Snapshots in the browser build, where libpng does not exist: the same picture as
// png_writer.cpp gives, stored without compression.
#include <cstdio>

#include "platform/host/png_writer.h"
#include "platform/host/stored_png.h"

namespace host {

bool write_png(const std::string& path, const ScreenImage& image) {
    std::vector<uint8_t> rows;
    rows.reserve(image.rgb.size() * 3);
    for (uint32_t c : image.rgb) rows.insert(rows.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    const std::vector<uint8_t> file = stored_png({image.width, image.height, 8, 2, {}}, rows);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace host
