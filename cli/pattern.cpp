/*
 * Turns a picture into the dot values of a stereogram's first strip. The picture is scaled to the
 * strip's width with its height kept in proportion, and the rows of that tile then repeat down the
 * strip. Colour numbers pass straight through, while grey and RGB samples are matched against the
 * colours the screen shows at the time of the call, so the video mode has to be set first.
 */
#include "cli/pattern.h"

#include <algorithm>

#include "cli/scale.h"
#include "platform/vga/vga.h"

namespace {

// The colour number whose shown colour lies nearest (in RGB) to the sample's colour.
uint8_t nearestColour(const Picture& p, int x, int y) {
    auto component = [&](int c) -> int {
        const int v = p.at(x, y, p.kind == Picture::Kind::rgb ? c : 0);
        // Brings a sample to 0..255 whatever its maximum: 512 of 1023 becomes 127.
        return v * 255 / p.maxValue;
    };
    const int r = component(0), g = component(1), b = component(2);
    const int stored = vga::geometry().colors > 0 ? vga::geometry().colors : 16;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < stored; ++i) {
        const uint32_t rgb = vga::rgb_of(static_cast<uint8_t>(i));
        const long dr = r - static_cast<int>(rgb >> 16 & 0xFF), dg = g - static_cast<int>(rgb >> 8 & 0xFF),
                   db = b - static_cast<int>(rgb & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison leaves a tie with the lower colour number.
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

std::vector<uint8_t> patternDots(const Picture& pattern, int width, int height) {
    // Adding half the divisor rounds to the nearest row: a 100 x 50 pattern on a strip 64 wide
    // gives (50 * 64 + 50) / 100 = 32 rows. The minimum of 1 keeps y % tileHeight defined for very
    // flat patterns.
    const int tileHeight = static_cast<int>(std::max<int64_t>(1, (static_cast<int64_t>(pattern.height) * width + pattern.width / 2) / pattern.width));
    const Picture tile = scaledPicture(pattern, width, tileHeight);
    std::vector<uint8_t> dots(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int ty = y % tileHeight;
            dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                tile.kind == Picture::Kind::indexed ? static_cast<uint8_t>(tile.at(x, ty) & 0x0F) : nearestColour(tile, x, ty);
        }
    return dots;
}
