// How the window shows the screen image: stretched to 4:3 inside the window by nearest
// neighbour, and after a change only the window pixels of the part that changed are
// drawn again, so that a blinking cursor or a moving pointer costs next to nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/screen_image.h"

namespace host {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The 4:3 picture area inside a window of that size (letterboxed, centred).
PixelRect picture_area(int width, int height);

// The smallest rectangle holding every pixel that differs between two images; the
// whole image when their sizes differ, empty when they are the same.
PixelRect changed_area(const ScreenImage& before, const ScreenImage& after);

// The window pixels of `area` whose nearest image pixel lies in `part` (image pixels).
PixelRect window_part(const PixelRect& part, int image_width, int image_height, const PixelRect& area);

// The window pixels `window` (inside `area`) as 0xRRGGBB, row after row: each the
// image pixel it falls on when the image is stretched over `area`.
std::vector<uint32_t> stretch(const ScreenImage& image, const PixelRect& area, const PixelRect& window);

}  // namespace host
