// Start-up check, mode switches, the screen metrics and interface colours they set, and
// the palette kept from the last switch.
#include "core/config.h"
#include "core/internal_error.h"
#include "core/program.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_internal.h"
#include "video/video_modes.h"

namespace {

constexpr int no_driver = -2;  // forces the next switch to happen

// set_metrics fills everything here except biosMode, which switch_mode sets. close_video puts
// these defaults back, so a colors of 0 again means there is no earlier count to compare with.
struct Metrics {
    int width = 0, height = 0;
    int colors = 0;  // num_colors: 0 before the first switch
    int white = 0, mid = 0, half = 0;
    int planes = 0, bitsPerPixel = 0;
    int biosMode = -1;
};

// The driver pair is the key set_video_mode compares to choose between re-applying and switching.
// currentMode is the matching row of video_modes(), -1 while no mode is set.
int currentDriver = no_driver, currentDriverMode = 0, currentMode = -1;
Metrics metrics;
gfx::palettetype savedPalette;

// Size and colour count come from the running driver, so initgraph must have succeeded first; only
// the memory layout is read from the table.
void set_metrics(int modeNumber) {
    const VideoMode& row = video_modes()[static_cast<std::size_t>(modeNumber)];
    metrics.planes = row.planes;
    metrics.bitsPerPixel = row.bitsPerPixel;
    metrics.width = gfx::getmaxx() + 1;
    metrics.height = gfx::getmaxy() + 1;
    if (metrics.width > 720) InternalError("vidstuff", 582);
    if (metrics.height > 480) InternalError("vidstuff", 583);
    // With 16 colours this gives white 15, mid 7 and half 8; with 4 it gives 3, 1 and 2. A
    // two-colour mode reports 3 colours, white 1, and 2 for both mid and half, the dither.
    int colours = gfx::getmaxcolor() + 1;
    bool twoColour = colours == 2;
    metrics.colors = twoColour ? 3 : colours;
    metrics.white = colours - 1;
    metrics.mid = twoColour ? 2 : colours / 2 - 1;
    metrics.half = twoColour ? 2 : colours / 2;
}

// Expects the driver that serves the mode, not the adapter code: MCGA is adapter 2, but its modes
// are listed under driver 1.
int mode_number_of(int driver, int driverMode) {
    for (int m = 0; m < video_mode_count; ++m) {
        const VideoMode& row = video_modes()[static_cast<std::size_t>(m)];
        if (row.driver == driver && row.driverMode == driverMode) return m;
    }
    InternalError("vidstuff", 475);
}

void switch_mode(int driver, int driverMode, ColorMap* map) {
    // Read now, because set_metrics overwrites the count that the map test at the end needs.
    int colorsBefore = metrics.colors;
    currentDriver = driver;
    currentDriverMode = driverMode;
    gfx::closegraph();
    if (!video_detail::load_driver(video_detail::driver_file_for(driver))) InternalError("vidstuff", 573);
    // initgraph can write through its pointers, so it gets copies and the requested pair stays
    // intact for the lookups below.
    int d = driver, m = driverMode;
    gfx::graphresult();  // a result left by an earlier call must not count here
    gfx::initgraph(&d, &m, "");
    if (gfx::graphresult() != gfx::grOk) InternalError("vidstuff", 573);
    gfx::getpalette(&savedPalette);
    currentMode = mode_number_of(driver, driverMode);
    set_metrics(currentMode);
    metrics.biosMode = driver == gfx::HERCMONO ? -1 : bios::video_mode_byte();
    // Before the first switch there is no colour count to compare with, so a map loaded
    // from the configuration stays as it is.
    if (map && colorsBefore != 0 && metrics.colors != colorsBefore) setDefaultColorMap(*map, metrics.colors);
}

// Keeps the loaded driver, the metrics and the caller's colour map; just the screen, cursor and
// palette are reset.
void reapply_mode() {
    mouse_hide();
    gfx::cleardevice();
    mouse_show();
    bios::set_cursor_position(0, 0, 0);
    restore_palette();
}

void print_lines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) dos::print(line);
}

}  // namespace

int check_video_adapter() {
    set_internal_error_cleanup(close_video);
    // A nonzero forced code skips detection and its range check. A code such as 42 still stops
    // below, because adapter_row gives it the empty row with default mode -1.
    int adapter = forcedAdapter;
    if (adapter == 0) {
        int mode = 0;
        gfx::detectgraph(&adapter, &mode);
        if (adapter < 0 || adapter >= adapter_count) InternalError("vidstuff", 727);
    }
    video_detail::set_adapter(adapter);
    if (adapter_default_mode(adapter) < 0) {
        print_lines({"\nYour video adapter is not supported.\n\n", "Tessarix Workshop supports CGA, MCGA, EGA, VGA, and\n",
                     "Hercules (monochrome) video adapters.\n", "For best results, try an EGA or VGA adapter.\n"});
        return 0;
    }
    if (!video_detail::allocate_graphics_memory()) {
        dos::print("\nError.  Unable to allocate memory for the graphics system.\n");
        return 0;
    }
    // The buffer has to exist before an image is loaded into it. This load proves the program file
    // is readable; switch_mode later loads the image its own driver needs.
    if (!video_detail::allocate_driver_buffer() || !video_detail::load_driver(2)) {
        print_lines({"\nError.  Unable to load the necessary graphics drivers\n", "from the executable file QMX_DEMO.EXE.\n"});
        return 0;
    }
    return 1;
}

void set_video_mode(int driver, int driverMode, ColorMap* map) {
    if (driver == currentDriver && driverMode == currentDriverMode)
        reapply_mode();
    else
        switch_mode(driver, driverMode, map);
    video_detail::mouse_for_mode();
}

void set_configured_mode() {
    int buttons = 0;
    mouse_detect(&buttons);
    int driver = 0, driverMode = 0;
    if (!mode_driver(config.videoMode, &driver, &driverMode)) InternalError("vidstuff", 766);
    // No real driver code equals this value, so switch_mode runs even if the same mode is already
    // set. The metrics stay, so a changed colour count still resets config.colorMap.
    currentDriver = no_driver;
    set_video_mode(driver, driverMode, &config.colorMap);
}

namespace video_detail {

// noMouse overrides the configuration. With useMouse off, a present mouse is still set up for the
// adapter but not shown.
void mouse_for_mode() {
    mouse_set_in_use(mouse_present() && config.useMouse && !noMouse);
    if (!mouse_present() || noMouse) return;
    mouse_setup_for_mode(adapter_code());
    if (config.useMouse) mouse_show();
}

}  // namespace video_detail

void current_mode(int* driver, int* driverMode) {
    if (driver) *driver = currentDriver;
    if (driverMode) *driverMode = currentDriverMode;
}

int current_mode_number() { return currentMode; }

// Needs an earlier switch_mode, which fills savedPalette right after initgraph.
void restore_palette() {
    gfx::graphresult();  // a result left by an earlier call must not count here
    gfx::setallpalette(&savedPalette);
    if (gfx::graphresult() != gfx::grOk) InternalError("vidstuff", 442);
}

void close_video() {
    // Must come before the frees: the library hands its work block back through
    // graphics_memory_release, which raises an internal error if block is already null.
    gfx::closegraph();
    video_detail::free_driver_buffer();
    video_detail::free_graphics_memory();
    currentDriver = no_driver;
    currentMode = -1;
    metrics = Metrics{};
}

int bios_video_mode() { return metrics.biosMode; }
int video_planes() { return metrics.planes; }
int video_bits_per_pixel() { return metrics.bitsPerPixel; }
int screen_width() { return metrics.width; }
int screen_height() { return metrics.height; }
int num_colors() { return metrics.colors; }
int ui_black() { return 0; }
int ui_white() { return metrics.white; }
int ui_mid() { return metrics.mid; }
int half_colors() { return metrics.half; }

// Adding 640, half the divisor, rounds to nearest: on a 640-wide screen 101 gives 65280 / 1280 =
// 51, from 50.5. The product is formed in 32 bits since 1280 * 720 exceeds a 16-bit int.
int scale_x(int n) { return static_cast<int>((static_cast<int32_t>(n) * metrics.width + 640) / 1280); }
int scale_y(int n) { return static_cast<int>((static_cast<int32_t>(n) * metrics.height + 480) / 960); }
