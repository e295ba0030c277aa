// Linking static window descriptions: columns, Tab rings and radio groups, and the
// dialogs built of them.
#include "ui/window.h"

// A column outside 0 to 4 is ignored, and an empty list leaves the column's old head in place.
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
    // Cuts any link the last control kept from earlier, so walks of the column stop here.
    if (previous) previous->next = nullptr;
}

void link_focus_ring(std::initializer_list<Button*> buttons) {
    if (buttons.size() == 0) return;
    // Beginning with the last button makes the first pass close the ring; a single button ends up
    // linked to itself.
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
        // For {a, b} this sets b->group = a, then a->group = b, so every member is reached from
        // any other.
        previous->group = b;
        previous = b;
    }
}

void build_dialog(Window* window, const DialogParts& parts) {
    if (parts.title) {
        // A count of 2 makes the layout reserve a second title line; title[1] is not set here, and
        // while null it stays blank.
        window->titleCount = parts.lineBelowTitle ? 2 : 1;
        window->title[0] = parts.title;
    }
    if (parts.columns.size() > 0) window->columns = static_cast<int>(parts.columns.size());
    int column = 0;
    for (const auto& controls : parts.columns) set_window_column(window, column++, controls);
    window->list = parts.list;
    window->entry = parts.entry;
    window->levels = parts.levels;
    window->focus = window->defaultButton = parts.okay;
    window->cancelButton = parts.cancel;
    window->status = parts.status;
    link_focus_ring(parts.focusRing);
    for (const auto& group : parts.radioGroups) link_radio_group(group);
}
