// The window that chooses an object's 3D effect ("Choose the desired 3D effect").
#pragma once

struct EffectChoice {
    int effect = 2;      // list index: 0 None, 1 Dome, 2 Pyramid, 3 Spire, 4 Donut, 5 Star
    int levels = 10;     // 2..40
    int direction = 2;   // 0 Horizontal only, 1 Vertical only, 2 Both
    int intoScreen = 0;  // 0 Out of screen, 1 Into screen
};
constexpr int effects_for_ellipse = 5, effects_for_polygon = 6;  // a Star needs corners
// The list offers the first `count` effects. Okay with an effect other than None and
// levels outside 2..40 shows message 18 and runs again. On Okay choice->effect receives
// the selection and, unless it is None, the levels, direction and intoScreen too. 1 unless
// cancelled (nothing changes then). The window's rectangle comes back through x1..y2 and
// savedFlag, for the repair behind it.
int choose_3d_effect(EffectChoice* choice, int count, int* x1, int* y1, int* x2, int* y2, int* savedFlag);
