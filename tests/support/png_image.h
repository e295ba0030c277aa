// Reading the PNG pictures the host writes, for checks on pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
    uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<PngImage> read_png(const std::string& path);

// How many pixels of the rectangle x1 <= x < x2, y1 <= y < y2 differ between two images.
inline int pixels_differing(const PngImage& a, const PngImage& b, int x1, int y1, int x2, int y2) {
    int differ = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) differ += a.at(x, y) != b.at(x, y);
    return differ;
}
