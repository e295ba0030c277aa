// The About box: version, edition, and the figures of this machine filled in at each
// opening (memory from the heap, the DOS version, the adapter's name).
#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "shell/main_menu.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// Shows a box of fixed text with a few live figures and waits until it is dismissed. At each
// opening fillLines copies the template into the `lines` buffers and writes the figures over the
// placeholders. The window and its labels are made only once, on those same buffers, so the
// buffers must stay in place and be filled before the window is laid out.
constexpr int about_lines = 15;
constexpr int figure_column = 21;  // where the placeholders of the figure lines begin
// From the figure column on this leaves 19 bytes, so 18 characters and the terminator; longer
// figures are cut.
constexpr std::size_t line_size = 40;

// The lines as they stand before the figures are filled in.
constexpr const char* aboutTemplate[about_lines] = {
    "   Tessarix Workshop vx.xx ",
    "       Linux edition       ",
    "   Free to use and share.  ",
    " Report problems through   ",
    " the project's issue list. ",
    "",
    " Let your eyes look through",
    " the screen, and the dots  ",
    " of a Tessarix turn into a ",
    " picture in depth.         ",
    "",
    "        Memory Used: xxxK  ",
    "   Memory Available: xxxK  ",
    "        DOS Version: x.xx  ",
    "      Video Adapter: xxxxxxxxxx    ",
};
static_assert(std::size(aboutTemplate) == about_lines);

char lines[about_lines][line_size];
Label labels[about_lines];
Label spacers[5];
Button okay = make_push_button("Okay");

// A number in K from character 21 on, followed by "K"; the line ends there.
void putKilobytes(char* line, uint32_t bytes) {
    // Adding 512 rounds to the nearest K: 1535 bytes give 1K, 1536 give 2K.
    std::snprintf(line + figure_column, line_size - figure_column, "%luK", static_cast<unsigned long>((bytes + 512) / 1024));
}

void fillLines() {
    for (int i = 0; i < about_lines; ++i) std::snprintf(lines[i], line_size, "%s", aboutTemplate[i]);
    // Finds the first lowercase v, so the title before the number must not contain one. The dot at
    // index 1 stays, and the line reads v1.16.
    char* version = std::strchr(lines[0], 'v') + 1;
    version[0] = '1';
    version[2] = '1';
    version[3] = '6';
    // The address of a one-byte block serves as the measure of memory in use; 0K is shown when the
    // block cannot be had. It is released before the free memory is measured.
    void* probe = heap::alloc(1);
    putKilobytes(lines[11], probe ? heap::linear_address(probe) : 0);
    heap::free(probe);
    putKilobytes(lines[12], heap::free_above_top());
    int major = dos::version_major(), minor = dos::version_minor();
    // The template's dot stays between the digits, and the minor number always takes two places: 3
    // and 30 give 3.30, 5 and 0 give 5.00.
    lines[13][figure_column] = static_cast<char>('0' + major % 10);
    lines[13][figure_column + 2] = static_cast<char>('0' + minor / 10 % 10);
    lines[13][figure_column + 3] = static_cast<char>('0' + minor % 10);
    std::snprintf(lines[14] + figure_column, line_size - figure_column, "%s", adapter_name(adapter_code()));
}

Window& aboutWindow() {
    // The lambda runs at the first opening only; later openings reuse the window with newly filled
    // lines.
    static Window window = [] {
        Window w;
        w.columns = 2;
        w.focus = &okay;
        w.defaultButton = &okay;
        w.cancelButton = &okay;
        for (int i = 0; i < about_lines; ++i) labels[i] = make_label(lines[i]);
        for (auto& s : spacers) s = make_label();
        set_window_column(&w, 0, {&labels[0], &labels[1], &labels[2], &labels[3], &labels[4], &labels[5], &labels[6],
                                  &labels[7], &labels[8], &labels[9], &labels[10], &labels[11], &labels[12],
                                  &labels[13], &labels[14]});
        // Five blank labels come before the button, which puts it in the sixth place of the second
        // column.
        set_window_column(&w, 1, {&spacers[0], &spacers[1], &spacers[2], &spacers[3], &spacers[4], &okay});
        link_focus_ring({&okay});
        return w;
    }();
    return window;
}

}  // namespace

int showAbout() {
    fillLines();
    Window& about = aboutWindow();
    window_layout(&about);
    window_open(&about, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    flush_input();
    window_run_blinking(&about, nullptr, nullptr);
    window_close(&about, nullptr);
    return 1;
}
