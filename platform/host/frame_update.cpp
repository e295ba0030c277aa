/*
 * Works out which window pixels to redraw after a screen change and what colours they get.
 * picture_area places the image in the window, changed_area finds the differing image pixels,
 * window_part maps them to window pixels, and stretch fills such a rectangle. The last two must
 * round alike: stretch rounds down from window to image, and window_part inverts that by rounding
 * up.
 */
#include "platform/host/frame_update.h"

#include <algorithm>

namespace host {
namespace {

// The first window coordinate (from the area's start) whose image pixel is `i` or
// later: the smallest d with d * image / window >= i.
int first_window_pixel(int i, int image, int window) {
    // Adding image - 1 rounds up: with image 640 and window 960, pixel 1 starts at 1599 / 640 = 2,
    // since window pixel 1 still shows image pixel 0.
    return static_cast<int>((static_cast<int64_t>(i) * window + image - 1) / image);
}

}  // namespace

PixelRect picture_area(int width, int height) {
    PixelRect r{0, 0, width, height};
    // Cross-multiplied to compare without fractions: 1920x1080 gives 5760 > 4320, so the picture
    // is 1440 wide with 240 left free on each side.
    if (static_cast<int64_t>(width) * 3 > static_cast<int64_t>(height) * 4) {
        r.w = height * 4 / 3;
        r.x = (width - r.w) / 2;
    } else {
        r.h = width * 3 / 4;
        r.y = (height - r.h) / 2;
    }
    return r;
}

PixelRect changed_area(const ScreenImage& before, const ScreenImage& after) {
    if (before.width != after.width || before.height != after.height || before.rgb.size() != after.rgb.size())
        return {0, 0, after.width, after.height};
    int x0 = after.width, y0 = after.height, x1 = -1, y1 = -1;
    for (int y = 0; y < after.height; ++y) {
        const uint32_t* a = &before.rgb[static_cast<std::size_t>(y) * after.width];
        const uint32_t* b = &after.rgb[static_cast<std::size_t>(y) * after.width];
        // Besides saving time, this guarantees a differing pixel in the row, without which the two
        // scans below would run off its ends.
        if (std::equal(a, a + after.width, b)) continue;
        int left = 0, right = after.width - 1;
        while (a[left] == b[left]) ++left;
        while (a[right] == b[right]) --right;
        x0 = std::min(x0, left);
        x1 = std::max(x1, right);
        if (y0 == after.height) y0 = y;
        y1 = y;
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

PixelRect window_part(const PixelRect& part, int image_width, int image_height, const PixelRect& area) {
    if (part.empty() || area.empty() || image_width <= 0 || image_height <= 0) return {};
    const int x0 = first_window_pixel(part.x, image_width, area.w);
    // The end is where the next image pixel starts, so neighbouring parts neither overlap nor
    // leave a gap. In a window smaller than the image a part can come out with width 0, which
    // empty() reports.
    const int x1 = first_window_pixel(part.x + part.w, image_width, area.w);
    const int y0 = first_window_pixel(part.y, image_height, area.h);
    const int y1 = first_window_pixel(part.y + part.h, image_height, area.h);
    return {area.x + x0, area.y + y0, x1 - x0, y1 - y0};
}

std::vector<uint32_t> stretch(const ScreenImage& image, const PixelRect& area, const PixelRect& window) {
    std::vector<uint32_t> out(static_cast<std::size_t>(std::max(window.w, 0)) * std::max(window.h, 0));
    if (out.empty() || area.empty()) return out;
    // The source column is the same for each row, so the divisions are done once per column. The
    // window must lie inside the area, or these indices leave the image.
    std::vector<int> source_x(static_cast<std::size_t>(window.w));
    for (int x = 0; x < window.w; ++x)
        source_x[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<int64_t>(window.x + x - area.x) * image.width / area.w);
    for (int y = 0; y < window.h; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(window.y + y - area.y) * image.height / area.h);
        const uint32_t* row = &image.rgb[static_cast<std::size_t>(sy) * image.width];
        uint32_t* line = &out[static_cast<std::size_t>(y) * window.w];
        for (int x = 0; x < window.w; ++x) line[x] = row[source_x[static_cast<std::size_t>(x)]];
    }
    return out;
}

}  // namespace host
