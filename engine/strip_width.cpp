// The strip width table and the fusion-dot geometry that follows from it.
#include <array>

#include "core/internal_error.h"
#include "engine/stereo.h"

namespace {

// Chooses the strip width and places the fusion dots from it. stripWidthFor looks the width up,
// fusionGeometry turns it into a strip number and column for the output, and fusionDotPlaces into
// centres and radii on the screen.
struct StripWidths {
    int screenWidth;
    std::array<int, 3> byChoice;
};

constexpr std::array<StripWidths, 3> strip_widths = {{
    // screen width, S for interocular choice 0, 1, 2
    {320, {16, 32, 40}},
    {640, {40, 64, 80}},
    {720, {48, 72, 80}},
}};
static_assert(strip_widths.size() == 3);

}  // namespace

int stripWidthFor(int screenWidth, int interocular) {
    if (interocular < 0 || interocular > 2) InternalError("vidstuff", 290);
    for (const StripWidths& row : strip_widths)
        if (row.screenWidth == screenWidth) return row.byChoice[static_cast<std::size_t>(interocular)];
    InternalError("vidstuff", 296);
}

FusionGeometry fusionGeometry(int screenWidth, int screenHeight, int stripWidth) {
    FusionGeometry g{};
    g.width = screenWidth >= 640 ? 16 : 8;
    g.length = static_cast<uint16_t>(2 * (screenHeight / 30));
    const int strips = screenWidth / stripWidth;
    // An odd count has a middle strip: 720 / 48 = 15 gives strip 7, column 0. An even count has
    // its middle on a strip edge, so the strip before it is taken: 640 / 64 = 10 gives strip 4,
    // column 24.
    if (strips % 2) {
        g.column = 0;
        g.strip = static_cast<uint16_t>(screenWidth / (2 * stripWidth));
    } else {
        g.column = static_cast<uint16_t>(((stripWidth - g.width) >> 4) * 8);
        g.strip = static_cast<uint16_t>(screenWidth / (2 * stripWidth) - 1);
    }
    return g;
}

FusionDotPlaces fusionDotPlaces(int screenWidth, int screenHeight, int stripWidth) {
    FusionDotPlaces p{};
    // Adding half the divisor rounds to the nearest pixel: height 200 gives 3280 / 960 = 3.
    p.ry = static_cast<int>((static_cast<int32_t>(screenHeight) * 14 + 480) / 960);
    p.rx = static_cast<int>((static_cast<int32_t>(screenWidth) * 14 + 640) / 1280);
    p.leftX = (screenWidth - stripWidth) / 2;
    p.rightX = (screenWidth + stripWidth) / 2;
    p.y = 2 * p.ry;
    return p;
}
