// The level transforms of the 3D effects: pass i of an object moves every coordinate
// toward the centre of the object's box. With effect None, and on the axis that the
// direction leaves alone, a coordinate stays where it is.
#include <array>

#include "draw/draw_object.h"

namespace {

constexpr int direction_horizontal_only = 0, direction_vertical_only = 1;

// A coordinate c of pass `pass` about the centre m, for one effect.
using EffectTransform = int (*)(int pass, int c, int m, int levelCount);

int unchanged(int, int c, int, int) { return c; }

// The shapes of the effects plug into this table; until then every pass of an object with
// an effect is drawn at the object's full size, so its front-most colour shows.
// by effect: None, Dome, Pyramid, Spire, Donut, Star
constexpr std::array<EffectTransform, 6> transforms = {unchanged, unchanged, unchanged, unchanged, unchanged, unchanged};
static_assert(transforms.size() == effect_star + 1);

int transform(const DrawObject& o, int pass, int c, int m, int levelCount) {
    return transforms[static_cast<std::size_t>(o.effect())](pass, c, m, levelCount);
}

}  // namespace

int levelX(const DrawObject& o, int pass, int x, int levelCount) {
    if (o.effect() == effect_none || o.direction() == direction_vertical_only) return x;
    return transform(o, pass, x, (o.left() + o.right()) / 2, levelCount);
}

int levelY(const DrawObject& o, int pass, int y, int levelCount) {
    if (o.effect() == effect_none || o.direction() == direction_horizontal_only) return y;
    return transform(o, pass, y, (o.top() + o.bottom()) / 2, levelCount);
}
