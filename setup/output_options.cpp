// "Output Options": the output format, printer or disk file, and scale to fit, on the
// caller's variables. A format that can only go to disk is refused for the printer
// while the window stays open.
#include <algorithm>

#include "output/formats.h"
#include "setup/set_up.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

constexpr int no_memory_message = 0;
constexpr int disk_only_message = 26;

const char* formatLabel(int i) {
    return i >= 0 && i < output_format_count ? outputFormats[static_cast<std::size_t>(i)].label : nullptr;
}
int formatCount() { return output_format_count; }

struct OutputOptionsWindow : OkayCancelDialog {
    Label heading = make_label("        Output Format");
    ListBox formats = make_list(9, 25, 1, formatLabel, formatCount);
    Label gapAboveTarget = make_label();
    Button printer = make_toggle_button("Send output to printer");
    Button disk = make_toggle_button("Send output to disk file");
    Label gapAboveScale = make_label();
    Button scale = make_toggle_button("Scale to fit on page");

    OutputOptionsWindow() {
        build({.title = "Output Options",
               .columns = {{&heading, &formats, &gapAboveTarget, &printer, &disk, &gapAboveScale, &scale},
                           {&okay, &cancel}},
               .list = &formats,
               .focusRing = {&printer, &disk, &scale, &okay, &cancel},
               .radioGroups = {{&printer, &disk}}});
    }
};

OutputOptionsWindow& dialog() {
    static OutputOptionsWindow d;
    return d;
}

// The whole window drawn again over whatever a box left behind it.
void repaint(Window& w) {
    fill_rect(w.x, w.y, w.w, w.h, 0, w.bg, 0);
    const int gy = scale_y(16), textH = text_height();
    for (int i = 0; i < std::clamp(w.titleCount, 0, 3); ++i) {
        if (!w.title[i]) continue;
        const int centreY = w.y + gy + textH / 2 + i * (textH + gy);
        text_centred_in_box(w.x, centreY, w.x + w.w, centreY, w.title[i], w.fg, 1);
    }
    window_draw_controls(&w);
    window_draw_status(&w);
}

// A message over the open window; when the screen under the box could not be kept, the
// window is drawn again so that the user goes on in an intact window.
void messageOver(Window& w, int number) {
    int saved = 0;
    show_message(number, nullptr, nullptr, nullptr, nullptr, &saved);
    if (!saved) repaint(w);
}

}  // namespace

void outputOptions(int* x1, int* y1, int* x2, int* y2, int* savedFlag, int mustSave, uint16_t& format,
                   uint16_t& toPrinter, uint16_t& scaleToFit) {
    OutputOptionsWindow& d = dialog();
    Window& w = d.window;
    w.initialSelection = std::min<int>(format, output_format_count - 1);
    d.scale.state = scaleToFit ? 1 : 0;
    d.printer.state = toPrinter ? 1 : 0;
    d.disk.state = !d.printer.state;
    window_layout(&w);
    // The box takes the caller's saved flag, so that a caller that relies on a restored
    // screen learns whether the box restored it.
    if ((mustSave && !window_fits_memory(&w)) ||
        !window_open(&w, ui_black(), ui_white(), ui_black(), ui_mid(), savedFlag, mustSave)) {
        show_message(no_memory_message, x1, y1, x2, y2, savedFlag);
        return;
    }
    flush_input();
    int selection = w.initialSelection;
    int result = 0;
    for (;;) {
        result = window_run_blinking(&w, &selection, nullptr);
        if (result == 27 || !d.printer.state || !outputFormats[static_cast<std::size_t>(selection)].diskOnly) break;
        d.okay.state = 0;
        draw_control(&w, &d.okay);
        messageOver(w, disk_only_message);
    }
    window_report_rect(&w, x1, y1, x2, y2);
    window_close(&w, savedFlag);
    if (result == 27) return;
    format = static_cast<uint16_t>(selection);
    scaleToFit = static_cast<uint16_t>(d.scale.state);
    toPrinter = static_cast<uint16_t>(d.printer.state);
}
