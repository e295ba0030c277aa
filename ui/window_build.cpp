// Linking static window descriptions: columns, Tab rings and radio groups.
#include "ui/window.h"

// Chains the controls in list order. An empty list leaves columnHead as it was, so it cannot clear
// a column.
void set_window_column(Window* window, int column, std::initializer_list<Control*> controls) {
    if (!window || column < 0 || column >= 5) return;
    Control* previous = nullptr;
    for (Control* c : controls) {
        if (previous)
            previous->next = c;
        else
            window->columnHead[column] = c;
        previous = c;
    }
    // A control linked earlier may still carry an old next pointer.
    if (previous) previous->next = nullptr;
}

void link_focus_ring(std::initializer_list<Button*> buttons) {
    if (buttons.size() == 0) return;
    // Starting from the last button lets the first pass close the ring; a single button links to
    // itself.
    Button* previous = *(buttons.end() - 1);
    for (Button* b : buttons) {
        b->prevFocus = previous;
        previous->nextFocus = b;
        previous = b;
    }
}

void link_radio_group(std::initializer_list<Button*> buttons) {
    if (buttons.size() == 0) return;
    Button* previous = *(buttons.end() - 1);
    for (Button* b : buttons) {
        // The group pointers form a one-way ring.
        previous->group = b;
        previous = b;
    }
}
