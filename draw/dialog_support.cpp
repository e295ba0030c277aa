/*
 * Reads numbers out of entry text and brings an open dialog back into order after a refused Okay,
 * repainting it from its Window record if the message box left a hole.
 */
#include "draw/dialog_support.h"

#include <algorithm>

#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

int entryNumber(const char* text) {
    if (!text) return 0;
    while (*text == ' ') ++text;
    // The sign is noted before it is skipped: " -12" gives -12, and "-" alone gives 0.
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long value = 0;
    // The entries hold at most three characters; the bound only keeps longer text sane.
    for (; *text >= '0' && *text <= '9' && value < 100000; ++text) value = value * 10 + (*text - '0');
    return static_cast<int>(negative ? -value : value);
}

void redrawWindow(Window* w) {
    fill_rect(w->x, w->y, w->w, w->h, 0, w->bg, 0);
    const int gy = scale_y(16), textH = text_height();
    for (int i = 0; i < std::clamp(w->titleCount, 0, 3); ++i) {
        if (!w->title[i]) continue;
        // With text 8 high and a gap of 16, the title centres lie 20, 44 and 68 below the window's
        // top.
        const int centreY = w->y + gy + textH / 2 + i * (textH + gy);
        text_centred_in_box(w->x, centreY, w->x + w->w, centreY, w->title[i], w->fg, 1);
    }
    window_draw_controls(w);
    window_draw_status(w);
}

void refuseOkay(Window* window, Button* okay, int message) {
    okay->state = 0;
    draw_control(window, okay);
    int saved = 0;
    show_message(message, nullptr, nullptr, nullptr, nullptr, &saved);
    if (!saved) redrawWindow(window);
}
