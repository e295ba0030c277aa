// The window that chooses an object's 3D effect ("Choose the desired 3D effect").
#pragma once

// *effect is the list index (0 None, 1 Dome, 2 Pyramid, 3 Spire, 4 Donut, 5 Star) of
// which the list offers the first `count` (at most 6); *levels the number of levels,
// which the window holds to 2..40 while an effect is chosen (message 18); *direction 0
// Horizontal only, 1 Vertical only, 2 Both; *intoScreen 0 Out of screen, 1 Into screen.
// 1 on Okay: *effect receives the selection and, when it is not None, the other three
// their new values. 0 when cancelled, nothing changed. The window's rectangle comes back
// through x1..y2 and savedFlag, for the repair behind it.
int choose_3d_effect(int* effect, int* levels, int* direction, int* intoScreen, int count, int* x1, int* y1, int* x2,
                     int* y2, int* savedFlag);
