// The mouse through the driver's software interrupt: detection, the pointer's hide/show
// nesting (the driver draws the pointer by itself, so every drawing hides it first), the
// scaling of the driver's coordinates to the mode and the pointer shape of 320-wide modes.
// It sits with the video modes because every mode switch resets it.
#pragma once

// 1 when a mouse driver is present; then resets it and gives its number of buttons.
int mouse_detect(int* buttons);
int mouse_present();
int mouse_buttons();
// Resets the driver for the mode just set: hidden, scaled, limited to the screen.
void mouse_setup_for_mode(int adapter);
// The mode switch decides whether the mouse is in use; the demos take it away and give
// it back (hide before taking it away, show after giving it back).
void mouse_set_in_use(int inUse);
int mouse_in_use();
void mouse_hide();
void mouse_show();
void mouse_enable();  // once at start-up: from here on hide and show take effect
int mouse_hide_count();
int mouse_x();
int mouse_y();
void mouse_move_to(int x, int y);
void mouse_limit(int left, int top, int right, int bottom);  // right and bottom exclusive
// Presses of button 0 (left) or 1 (right) since the last query; returns the button
// status (bit 0 left down, bit 1 right down). Any out pointer may be null.
int mouse_presses(int button, int* count, int* x, int* y);
