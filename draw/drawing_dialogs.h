// The drawing editor's six dialogs. Each takes the editor's current values, checks what
// the user typed (a wrong number shows its message and keeps the dialog open), hands
// the new values back and is closed before it returns. Each is opened with the caller's
// savedFlag (null: nothing is saved) and reports the rectangle it covered through
// x1, y1, x2, y2 (any may be null) so that the caller can repair the screen behind it.
#pragma once

// ----- File Menu --------------------------------------------------------------------------
constexpr int file_menu_items = 9;
// The items' labels (the File Menu's table of handlers, file_menu.cpp); null past the last.
const char* fileMenuLabel(int item);

// Opened with item *choice highlighted; *choice receives the item highlighted when it
// closes. 13 (Okay, or a double click on an item), 27 (Cancel or Esc).
int file_menu(int* choice, int* x1, int* y1, int* x2, int* y2, int* savedFlag);

// ----- Commands ---------------------------------------------------------------------------
constexpr int command_count = 10;
// The window's lines, F1 first; null past the last.
const char* commandLabel(int i);
// Shown until the next event: that event when it is F1 .. F10 (256+59 .. 256+68), else 0.
int command_list(int* x1, int* y1, int* x2, int* y2, int* savedFlag);

// ----- Text and Line Settings --------------------------------------------------------------
// size 0..17 (the sizes shown as 1 to 18), textWidth and lineWidth 0..3 (Thin, Normal,
// Thick, Extra Thick), font 0 Triplex, 1 Sans-Serif. Okay hands all four back; Cancel
// and Esc change none. 1 unless cancelled.
int text_line_settings(int* size, int* textWidth, int* lineWidth, int* font, int* x1, int* y1, int* x2, int* y2,
                       int* savedFlag);

// ----- 3D effect --------------------------------------------------------------------------
struct EffectChoice {
    int effect = 2;      // list index: 0 None, 1 Dome, 2 Pyramid, 3 Spire, 4 Donut, 5 Star
    int levels = 10;     // 2..40
    int direction = 2;   // 0 Horizontal only, 1 Vertical only, 2 Both
    int intoScreen = 0;  // 0 Out of screen, 1 Into screen
};
constexpr int effects_for_ellipse = 5, effects_for_polygon = 6;
// The list offers the first `count` effects (1..6; more is an internal error). Okay with
// an effect other than None and levels outside 2..40 shows message 18 and runs again.
// On Okay choice->effect receives the selection and, unless it is None, the levels,
// direction and intoScreen too. 1 unless cancelled (nothing changes then).
int choose_3d_effect(EffectChoice* choice, int count, int* x1, int* y1, int* x2, int* y2, int* savedFlag);

// ----- Regular polygons ---------------------------------------------------------------------
// The angle of the first corner, 0..359 (message 28 otherwise; an empty entry is 0).
// 1 unless cancelled.
int polygon_orientation(int* angle, int* x1, int* y1, int* x2, int* y2, int* savedFlag);
// The number of sides, 3..40 (message 27 otherwise), with "Orientation" for the angle,
// which takes effect as soon as that window is confirmed. 1 unless cancelled.
int polygon_definition(int* sides, int* angle, int* x1, int* y1, int* x2, int* y2, int* savedFlag);
// The Polygon Definition window's status line as last shown.
const char* polygonDefinitionStatus();
