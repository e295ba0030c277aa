#include "output/print_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/file_names.h"
#include "output/channel.h"
#include "output/formats.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

constexpr int help_print_a_file = 5;
constexpr uint32_t redraw_ticks = 6;   // the percentage is redrawn at most this often
constexpr int percent_column = 20;     // where the figure stands in the second line
constexpr int percent_field_chars = 4;
constexpr uint32_t key_quiet_ms = 1000;

// The progress window's lines; the file's name and the figure are written into the
// first two before it opens.
char fileLine[] = "Printing xxxxxxxx.xxx";
char amountLine[] = "    Amount Printed: xx%  ";
char cancelLine[] = "    Press Esc to cancel   ";
constexpr std::size_t name_chars = sizeof fileLine - sizeof "Printing ";
static_assert(name_chars == 12 && sizeof amountLine > percent_column + percent_field_chars);

Label fileLabel = make_label(fileLine);
Label amountLabel = make_label(amountLine);
Label cancelLabel = make_label(cancelLine);
Label figure = make_label();  // drawn over the field, never linked into the window

Window& progressWindow() {
    static Window window = [] {
        Window w;
        set_window_column(&w, 0, {&fileLabel, &amountLabel, &cancelLabel});
        return w;
    }();
    return window;
}

// The field of four characters is cleared and the figure drawn with "% ".
void showPercent(Window& w, int percent) {
    static char text[8];
    std::snprintf(text, sizeof text, "%d%% ", percent);
    const int cw = char_width();
    mouse_hide();
    window_fill_rect(&w, amountLabel.x + percent_column * cw, amountLabel.y, percent_field_chars * cw, text_height(),
                     w.bg, w.bg);
    figure.x = amountLabel.x + percent_column * cw;
    figure.y = amountLabel.y;
    figure.h = amountLabel.h;
    figure.text = text;
    draw_control(&w, &figure);
    mouse_show();
}

// A name without an extension stands for the file with the output format's extension
// when there is one; otherwise for exactly what was typed.
void withFormatExtension(char* name, const char* extension) {
    char longer[output_file_name_size];
    std::snprintf(longer, sizeof longer, "%s", name);
    if (!addDefaultExtension(longer, extension)) return;
    dos::FindData found;
    if (dos::findfirst(longer, &found, dos::attr_hidden | dos::attr_system) == 0) std::strcpy(name, longer);
}

// Asks for the file until one opens; null when the user cancels.
dos::File* chooseFile(const char* extension, char* name) {
    char pattern[8] = "*.";
    std::strncat(pattern, extension, 3);
    for (;;) {
        const char* chosen = select_file(pattern, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        if (!chosen) return nullptr;
        std::snprintf(name, output_file_name_size, "%s", chosen);
        withFormatExtension(name, extension);
        if (dos::File* f = dos::fopen(name, "rb")) return f;
        show_message(1);
    }
}

// Every byte of the file to the port, the progress in the window. False when a byte
// failed, the file ended early or could not be read, or the user pressed Esc.
bool sendAll(dos::File* file, long length, uint32_t start) {
    Window& w = progressWindow();
    int shown = 0;
    uint32_t shownAt = start;
    for (long count = 0; count < length;) {
        const int c = dos::fgetc(file);
        if (c == EOF) return false;
        if (!portPutByte(c)) return false;
        // Here Esc always gives up, whatever a port wait would do with it.
        if (key_waiting() && read_key() == KEY_ESC) return false;
        ++count;
        const int percent = static_cast<int>(static_cast<int64_t>(count) * 100 / length);
        if (percent != shown && ticks_since(shownAt) > redraw_ticks) {
            showPercent(w, percent);
            shown = percent;
            shownAt = read_ticks();
        }
    }
    return true;
}

bool printOpenFile(dos::File* file, const char* name, uint32_t start) {
    if (dos::fseek(file, 0, SEEK_END) != 0) return false;
    const long length = dos::ftell(file);
    if (length < 0 || dos::fseek(file, 0, SEEK_SET) != 0) return false;
    if (!portReady()) return false;
    const dos::PathParts parts = dos::split_path(name);
    std::snprintf(fileLine + sizeof "Printing " - 1, name_chars + 1, "%s%s", parts.name.c_str(), parts.ext.c_str());
    std::snprintf(amountLine + percent_column, sizeof amountLine - percent_column, "0%%");
    mouse_hide();
    Window& w = progressWindow();
    window_layout(&w);
    window_open(&w, ui_black(), ui_white(), ui_black(), ui_mid(), nullptr, 0);
    const bool sent = sendAll(file, length, start);
    window_close(&w, nullptr);
    mouse_show();
    return sent;
}

// After a failure keys typed in impatience must not reach the next dialog: they are
// thrown away until a whole second passes without one.
void emptyKeyboard() {
    do {
        while (key_waiting()) read_key();
        host::delay_ms(key_quiet_ms);
    } while (key_waiting());
}

}  // namespace

int printFile() {
    const uint32_t start = read_ticks();
    show_help(help_print_a_file, 100, nullptr, nullptr, nullptr, nullptr, nullptr);
    escAbortsOutput = 1;
    if (portCount() == 0) {
        show_message(21);
        return 1;
    }
    if (!portExists(config.port)) {
        show_message(22);
        return 1;
    }
    const char* extension =
        config.outputFormat < output_format_count ? outputFormats[config.outputFormat].extension : "";
    char name[output_file_name_size];
    dos::File* file = chooseFile(extension, name);
    if (!file) return 1;
    const bool printed = printOpenFile(file, name, start);
    dos::fclose(file);
    if (!printed) emptyKeyboard();
    show_message(printed ? 23 : 24);
    return 1;
}
