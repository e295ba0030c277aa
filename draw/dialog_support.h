// What the drawing dialogs share: radio groups set from and read into a value, reading a
// number typed into an entry, and a message box shown over an open dialog.
#pragma once

#include <algorithm>
#include <array>

#include "ui/window.h"

// Only the button of the value is on (a value out of range is held to the group).
template <std::size_t N>
void setRadioGroup(std::array<Button, N>& group, int value) {
    for (Button& b : group) b.state = 0;
    group[static_cast<std::size_t>(std::clamp(value, 0, static_cast<int>(N) - 1))].state = 1;
}

// The index of the button that is on.
template <std::size_t N>
int radioGroupValue(const std::array<Button, N>& group) {
    for (std::size_t i = 0; i < N; ++i)
        if (group[i].state) return static_cast<int>(i);
    return 0;
}

// The decimal number at the start of the text (after blanks, with an optional sign);
// text without digits reads as 0.
int entryNumber(const char* text);

// The refused Okay is let go again, the message shown over the open dialog; when the
// screen under the box could not be kept, the dialog is drawn again whole.
void refuseOkay(Window* window, Button* okay, int message);

// The whole window drawn again as it stands: frame, titles, controls, status line.
void redrawWindow(Window* window);
