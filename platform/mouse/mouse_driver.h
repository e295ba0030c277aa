// The mouse driver of the virtual PC (software interrupt 33h). Coordinates are the
// driver's virtual ones: screen pixels times 2 across in 320-wide modes, as real
// drivers report them. The host moves the pointer in screen pixels and draws it over
// the picture itself, never into video memory.
#pragma once

#include <array>
#include <cstdint>

namespace mouse_driver {

// Loads the driver as QMX_MOUSE says (none, 1 or 2 buttons) and points the int 33h
// vector at it; without a driver the vector points at an IRET, as on many PCs.
void install();
bool installed();            // false with QMX_MOUSE=none
uint8_t vector_first_byte(); // first byte at the int 33h vector: CFh (IRET) when absent

int reset();                                // function 0: number of buttons, 0 = none
void show_pointer();                        // function 1 (driver's own counter)
void hide_pointer();                        // function 2
void get_position(int& x, int& y, int& buttons);      // function 3
void set_position(int x, int y);                       // function 4
int button_presses(int button, int& count, int& x, int& y);  // function 5: status
int button_releases(int button, int& count, int& x, int& y); // function 6
void set_x_range(int min, int max);                    // function 7
void set_y_range(int min, int max);                    // function 8
// function 9: hot spot and 16 screen-mask words followed by 16 pointer-mask words
void set_graphics_pointer(int hot_x, int hot_y, const std::array<uint16_t, 32>& masks);

// ----- host side ---------------------------------------------------------------
void host_move_to_pixel(int px, int py);   // pointer to a screen pixel of the mode
void host_button(int button, bool down);   // 0 = left, 1 = right
bool pointer_visible();
void pointer_pixel(int& px, int& py);      // hot spot in screen pixels
bool pointer_custom_shape();               // false: the standard arrow
const std::array<uint16_t, 32>& pointer_masks();
int pointer_hot_x();
int pointer_hot_y();
int buttons_down();                        // bit 0 left, bit 1 right

}  // namespace mouse_driver
