// Modal windows: static descriptions whose controls are linked into columns, laid out
// afresh from the font metrics at every opening, drawn, run and closed.
//
// A dialog is used in this order: set the initial list selection and button states;
// window_layout; window_open; flush_input; window_run_blinking (or window_run); read the
// states and the rectangle; window_close with the same saved flag.
//
// Layer 4, ui/: input events, windows, dialogs, messages, the file selector and help,
// on video/ and below. The engine, the output drivers and the applications use it.
#pragma once

#include <initializer_list>

#include "core/colormap.h"

constexpr int CTL_BUTTON = 0, CTL_LIST = 1, CTL_ENTRY = 2, CTL_LABEL = 3, CTL_LEVELS = 4;
constexpr int BTN_PUSH = 0, BTN_TOGGLE = 1;

// The head every control record starts with. x, y are relative to the window.
struct Control {
    Control* next = nullptr;       // next control of the same column
    Control* nextFocus = nullptr;  // buttons only: the Tab ring
    Control* prevFocus = nullptr;
    int kind = CTL_LABEL;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Button : Control {
    int style = BTN_PUSH;
    int state = 0;            // 1 = on; a push button is on after it ended the run
    Button* group = nullptr;  // next member of a radio group ring; null: check box or push
    const char* label = nullptr;
};

struct ListBox : Control {
    int maxChars = 0;  // rows are drawn cut to this many characters
    int rows = 0;
    int selection = 0;
    int top = 0;
    int bottom = 0;    // one past the last item drawn
    int scrollBar = 0;
    int innerWidth = 0;
    int entryLink = 0;  // a selection move empties the window's text entry
    const char* (*itemText)(int) = nullptr;  // null past the last item
    int (*itemCount)() = nullptr;            // at least 1
};

struct TextEntry : Control {
    int visible = 0;
    int maxLength = 0;  // characters the buffer holds besides its terminating zero
    int length = 0;
    int scroll = 0;     // index of the first visible character
    const char* label = nullptr;
    char* buffer = nullptr;
};

struct Label : Control {
    const char* text = nullptr;  // null: an empty line
};

struct LevelColumn : Control {
    int count = 0;   // cells: the colours of the mode
    int cursor = 0;
    int cellW = 0, rowH = 0;
    ColorMap map;
    int order[16] = {};  // colour numbers in display order, highest level first
};

struct Window {
    int bg = 0, fg = 0, focusFg = 0, focusBg = 0;  // set by window_open
    int x = 0, y = 0, w = 0, h = 0;                // set by window_layout
    int initialSelection = 0;
    Control* focus = nullptr;
    int columns = 1;
    LevelColumn* levels = nullptr;
    ListBox* list = nullptr;
    TextEntry* entry = nullptr;
    Button* cancelButton = nullptr;   // pressed by Esc
    Button* defaultButton = nullptr;  // pressed by a double click on the selected row
    Control* columnHead[5] = {};
    int titleCount = 0;
    const char* title[3] = {};
    char* status = nullptr;  // cut in place with "..." when too long: writable storage
    void* savedUpper = nullptr;
    void* savedLower = nullptr;
};

// ----- building descriptions -------------------------------------------------------------
constexpr Button make_push_button(const char* label) {
    Button b;
    b.kind = CTL_BUTTON;
    b.style = BTN_PUSH;
    b.label = label;
    return b;
}
// A toggle button: a check box, or a radio button once linked into a group.
constexpr Button make_toggle_button(const char* label, int state = 0) {
    Button b;
    b.kind = CTL_BUTTON;
    b.style = BTN_TOGGLE;
    b.state = state;
    b.label = label;
    return b;
}
constexpr Label make_label(const char* text = nullptr) {
    Label l;
    l.kind = CTL_LABEL;
    l.text = text;
    return l;
}
constexpr ListBox make_list(int rows, int maxChars, int scrollBar, const char* (*itemText)(int), int (*itemCount)(),
                            int entryLink = 0) {
    ListBox l;
    l.kind = CTL_LIST;
    l.rows = rows;
    l.maxChars = maxChars;
    l.scrollBar = scrollBar;
    l.entryLink = entryLink;
    l.itemText = itemText;
    l.itemCount = itemCount;
    return l;
}
constexpr TextEntry make_entry(const char* label, int visible, int maxLength, char* buffer) {
    TextEntry e;
    e.kind = CTL_ENTRY;
    e.label = label;
    e.visible = visible;
    e.maxLength = maxLength;
    e.buffer = buffer;
    return e;
}
constexpr LevelColumn make_level_column() {
    LevelColumn c;
    c.kind = CTL_LEVELS;
    return c;
}

// What a dialog window is made of, for build_dialog: its title (with an empty line
// under it unless `lineBelowTitle` is false), its columns of controls left to right,
// each top to bottom, the list box, text entry and level column it runs, the button
// Enter presses (which has the focus at first) and the one Esc presses, the Tab ring,
// the radio groups and the status line (writable storage).
struct DialogParts {
    const char* title = nullptr;
    bool lineBelowTitle = true;
    std::initializer_list<std::initializer_list<Control*>> columns = {};
    ListBox* list = nullptr;
    TextEntry* entry = nullptr;
    LevelColumn* levels = nullptr;
    Button* okay = nullptr;
    Button* cancel = nullptr;
    std::initializer_list<Button*> focusRing = {};
    std::initializer_list<std::initializer_list<Button*>> radioGroups = {};
    char* status = nullptr;
};
void build_dialog(Window* window, const DialogParts& parts);

// What most dialogs are made around: their window and its "Okay" (Enter) and "Cancel"
// (Esc) buttons. A dialog derives from it and builds itself with build(), which adds
// those two buttons to the parts. Made once, in place: the controls point at each other.
struct OkayCancelDialog {
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    Window window;

    OkayCancelDialog() = default;
    OkayCancelDialog(const OkayCancelDialog&) = delete;
    OkayCancelDialog& operator=(const OkayCancelDialog&) = delete;
    void build(DialogParts parts) {
        parts.okay = &okay;
        parts.cancel = &cancel;
        build_dialog(&window, parts);
    }
};

// Links the controls top to bottom into column `column` of the window.
void set_window_column(Window* window, int column, std::initializer_list<Control*> controls);
// Links buttons into a circular Tab ring, in this order.
void link_focus_ring(std::initializer_list<Button*> buttons);
// Links toggle buttons into a radio group ring.
void link_radio_group(std::initializer_list<Button*> buttons);

// ----- layout, opening, running, closing -------------------------------------------------
void window_layout(Window* window);
// 1 when the screen under the laid-out window can be saved in the free memory.
int window_fits_memory(Window* window);
// savedFlag null: nothing is saved. Returns 0 only when mustSave is set and the screen
// under the window cannot be saved (then nothing is drawn).
int window_open(Window* window, int fg, int bg, int focusFg, int focusBg, int* savedFlag, int mustSave);
// The modal loop: 27 when the cancel button ended it, 13 the default button, 0 another.
int window_run(Window* window, int* selectionOut, void (*idle)(), int* escFlag);
int window_run_blinking(Window* window, int* selectionOut, int* escFlag);
void window_close(Window* window, int* savedFlag);
// window_layout and window_open in the dialogs' colours (black on white, the focus on
// grey); the result is window_open's.
int open_dialog(Window* window, int* savedFlag, int mustSave = 0);
// A whole run of a dialog that needs nothing between its opening and its end: opened
// (open_dialog), run with the blinking cursor from the initial selection (the list's row
// chosen is written to *selection), its rectangle reported (any pointer may be null),
// closed. Returns window_run's result.
int run_dialog(Window* window, int* selection, int* savedFlag, int* x1 = nullptr, int* y1 = nullptr,
               int* x2 = nullptr, int* y2 = nullptr);

// ----- operations on an open window ------------------------------------------------------
void draw_control(Window* window, Control* control);
void window_reset_controls(Window* window);  // as at opening
void window_draw_controls(Window* window);   // every control, column by column
void window_draw_status(Window* window);
// The window's rectangle as x, y, x + w, y + h, for callers that repaint behind it; any
// pointer may be null.
void window_report_rect(const Window* window, int* x1, int* y1, int* x2, int* y2);
int press_button(Window* window, Button* button);  // 1 when the press ends the dialog
void set_entry_text(Window* window, TextEntry* entry, const char* text);
// The blink of the running window's text cursor (the idle work of window_run_blinking).
void window_blink_cursor();

// ----- level column --------------------------------------------------------------------
// Count from the mode, cursor on the middle row, display order sorted.
void level_column_reset(LevelColumn* column);
// Highest level first; a level above count/2 stands for level - count.
void level_column_sort(LevelColumn* column);
int level_column_value(const LevelColumn* column, int colour);  // the signed level
void level_column_erase_marks(Window* window, LevelColumn* column);
void level_column_draw_marks(Window* window, LevelColumn* column);
// The colour that text on a cell of colour c is readable in.
int contrast_color(int c);

// ----- drawing relative to a window (the pointer is hidden meanwhile) ---------------------
void window_outline_rect(Window* window, int x, int y, int w, int h, int colour);
void window_fill_rect(Window* window, int x, int y, int w, int h, int outline, int fill);
void window_chamfer_rect(Window* window, int x, int y, int w, int h, int outline, int fill);

// ----- text metrics of the dialogs' 8 x 8 font ---------------------------------------------
int char_width();
int text_height();
int text_width(const char* text);  // 0 for null
