// Video adapters and the seven video modes, graphics driver loading, the palette, the
// screen metrics and interface colours every drawing reads, and the small colour and
// rectangle operations shared by the toolkit and the drawing editor.
//
// Layer 3, video/: the graphics library (video/gfx), the video modes and the mouse
// pointer, on platform/ and core/. The toolkit and everything above draw through it.
#pragma once

#include <array>
#include <cstddef>

#include "core/colormap.h"

// One row of the video mode table.
struct VideoMode {
    const char* name;  // as the mode list shows it (inner and trailing spaces kept)
    int driver;        // adapter code of the graphics driver that serves it
    int driverMode;    // the driver's mode number, -1 when it has none
    int planes;        // screen memory layout, for the picture writers
    int bitsPerPixel;
    int width, height;
    int colors;
};
constexpr int video_mode_count = 7;
constexpr int adapter_count = 11;  // adapter codes 0 .. 10 of the detection

const std::array<VideoMode, video_mode_count>& video_modes();

// ----- adapters ------------------------------------------------------------------------
// Start-up: finds (or takes the forced) adapter, allocates the graphics memory block and
// the driver buffer and loads a driver. 0 after printing why graphics cannot be used.
int check_video_adapter();
int adapter_code();                     // the adapter found by check_video_adapter
const char* adapter_name(int code);     // "" for codes without a name
int adapter_default_mode(int code);     // -1 when the adapter has no mode
int adapter_default_colors(int code);   // 0 when the adapter has no mode

// ----- modes -----------------------------------------------------------------------------
// Switches to that driver and mode (or re-applies the current one). A given colour map is
// rewritten to the default map when the switch changes the number of colours.
void set_video_mode(int driver, int driverMode, ColorMap* map);
// Detects the mouse and really switches to the configured mode (config.videoMode).
void set_configured_mode();
// Nonzero when the mode is available on the adapter; then its driver and driver mode.
int mode_driver(int mode, int* driver, int* driverMode);
void current_mode(int* driver, int* driverMode);
int current_mode_number();
// The BIOS video mode number after the last switch, -1 on Hercules.
int bios_video_mode();
int video_planes();
int video_bits_per_pixel();
void restore_palette();
// Leaves graphics and frees the driver buffer and the graphics memory block; safe twice.
void close_video();
// How many times a driver image was read from the program file.
int video_driver_loads();
// The graphics library's work memory: its one 4096-byte request, and its release.
void* graphics_memory_get(std::size_t size);
void graphics_memory_release(void* block, std::size_t size);

// The mode list of the program options: the modes the adapter offers, in table order.
int available_mode_count();
const char* available_mode_name(int i);  // null past the end
int available_mode_position_of_current();
// Switches to the i-th available mode, records it in config.videoMode and adapts map.
void choose_available_mode(int i, ColorMap* map);

// ----- metrics and interface colours -------------------------------------------------------
int screen_width();
int screen_height();
int num_colors();   // colours of the mode, 3 on two-colour modes (colour 2 is a dither)
int ui_black();
int ui_white();
int ui_mid();
int half_colors();  // for the drawing editor's colour box
// Sizes given in a 1280 x 960 reference, scaled to the screen, halves going up.
int scale_x(int n);
int scale_y(int n);

// ----- colour and rectangle operations ---------------------------------------------------
void set_line_color(int c);
void set_fill_color(int c);
void set_colors(int line, int fill, int style, int thickness);
// The closed nine-point outline of a rectangle, corners cut by w/16 and h/16 with chamfer.
void rect_polygon(int x, int y, int w, int h, int chamfer, int points[18]);
void fill_rect(int x, int y, int w, int h, int outline, int fill, int chamfer);
void text_centred_in_box(int x1, int y1, int x2, int y2, const char* text, int colour, int size);
void union_rect(int* x1, int* y1, int* x2, int* y2, int ox1, int oy1, int ox2, int oy2);
