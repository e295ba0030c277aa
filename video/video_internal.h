// Shared between the video modules only.
#pragma once

namespace video_detail {

// Adapter table and availability matrix.
struct AdapterRow {
    const char* name;
    int defaultMode;    // -1: no mode
    int defaultColors;  // 0: no mode
};
const AdapterRow& adapter_row(int code);  // code outside 0 .. 10 gives the empty row
// Driver mode + 1 of the mode on that adapter, 0 when not available.
int availability(int adapter, int mode);
void set_adapter(int code);

// The graphics driver images of the program file (1 CGA, 2 EGA/VGA, 3 Hercules).
int driver_file_for(int driver);
bool allocate_driver_buffer();
bool load_driver(int file);
void free_driver_buffer();

// The one work block of the graphics library.
bool allocate_graphics_memory();
void free_graphics_memory();

// The mouse part of a mode switch.
void mouse_for_mode();

}  // namespace video_detail
