#include "demo/opening_screen.h"

#include <iterator>

#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// The box's lines; over the picture only the last four show, from the empty line on.
constexpr const char* openingLines[] = {
    "      Tessarix Workshop       ",
    "  Single-image random-dot     ",
    "  stereograms from your own   ",
    "  drawings and PCX pictures   ",
    nullptr,
    "  Linux edition, version 1.16 ",
    "  Free to use and share.      ",
    "  Press any key to begin.     ",
};
constexpr int line_count = static_cast<int>(std::size(openingLines));
static_assert(line_count == 8);
constexpr int lines_with_picture = 4;
constexpr int gap_below = 100;  // between the box and the bottom of the screen, over the picture

Label labels[line_count];

Window& openingWindow(int withPicture) {
    static Window window;
    for (int i = 0; i < line_count; ++i) labels[i] = make_label(openingLines[i]);
    window = Window{};
    window.columns = 1;
    const int first = withPicture ? line_count - lines_with_picture : 0;
    for (int i = first; i + 1 < line_count; ++i) labels[i].next = &labels[i + 1];
    window.columnHead[0] = &labels[first];
    return window;
}

}  // namespace

int show_opening_screen(int withPicture) {
    Window& box = openingWindow(withPicture);
    window_layout(&box);
    if (withPicture) box.y = screen_height() - box.h - scale_y(gap_below);
    window_open(&box, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    flush_input();
    read_key();
    if (!withPicture) window_close(&box, nullptr);
    return 1;
}
