// "Text and Line Settings": the text size, the stroke widths of text and of the Line
// tool, and the font.
#include <algorithm>
#include <array>

#include "draw/dialog_support.h"
#include "draw/drawing_dialogs.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

// Sizes are kept as list indices 0 to 17, one less than the number shown.
constexpr int size_count = 18;
// The sizes as the list shows them: a blank and the number.
constexpr std::array<const char*, size_count> sizeRows = {" 1",  " 2",  " 3",  " 4",  " 5",  " 6",
                                                         " 7",  " 8",  " 9",  " 10", " 11", " 12",
                                                         " 13", " 14", " 15", " 16", " 17", " 18"};
static_assert(sizeRows.size() == 18);

// Gives null for an index outside the list instead of reading past the table.
const char* sizeText(int i) { return i >= 0 && i < size_count ? sizeRows[static_cast<std::size_t>(i)] : nullptr; }
int sizeItems() { return size_count; }

constexpr int width_count = 4, fontCount = 2;

// The window's controls and their layout. build receives pointers to the members, so the object
// has to stay at one address for as long as the window is used; dialog() sees to that with a
// static.
struct TextLineWindow : OkayCancelDialog {
    Label textWidthHeading = make_label("Text Width        ");
    std::array<Button, width_count> textWidths = {make_toggle_button("Thin"), make_toggle_button("Normal"),
                                                 make_toggle_button("Thick"), make_toggle_button("Extra Thick")};
    Label gapAboveLine = make_label();
    Label lineWidthHeading = make_label("Line Width");
    std::array<Button, width_count> lineWidths = {make_toggle_button("Thin"), make_toggle_button("Normal"),
                                                 make_toggle_button("Thick"), make_toggle_button("Extra Thick")};
    Label sizeHeading = make_label("Text Size");
    // The list holds no rows of its own: it gets their text and their number through sizeText and
    // sizeItems.
    ListBox sizes = make_list(4, 4, 1, sizeText, sizeItems);
    Label gapAboveFont = make_label();
    Label fontHeading = make_label("Font");
    std::array<Button, fontCount> fonts = {make_toggle_button("Triplex"), make_toggle_button("Sans-Serif")};
    Label gapAboveButtons = make_label();

    TextLineWindow() {
        // The same buttons are named three times: for their place in the columns, for the focus
        // order and for their radio group. A button added to the arrays must be entered in each.
        // The size list is passed separately as .list and is not in the focus ring.
        build({.title = "Text and Line Settings",
               .columns = {{&textWidthHeading, &textWidths[0], &textWidths[1], &textWidths[2],
                            &textWidths[3], &gapAboveLine, &lineWidthHeading, &lineWidths[0],
                            &lineWidths[1], &lineWidths[2], &lineWidths[3]},
                           {&sizeHeading, &sizes, &gapAboveFont, &fontHeading, &fonts[0], &fonts[1],
                            &gapAboveButtons, &okay, &cancel}},
               .list = &sizes,
               .focusRing = {&textWidths[0], &textWidths[1], &textWidths[2], &textWidths[3],
                             &lineWidths[0], &lineWidths[1], &lineWidths[2], &lineWidths[3], &fonts[0],
                             &fonts[1], &okay, &cancel},
               .radioGroups = {{&textWidths[0], &textWidths[1], &textWidths[2], &textWidths[3]},
                               {&lineWidths[0], &lineWidths[1], &lineWidths[2], &lineWidths[3]},
                               {&fonts[0], &fonts[1]}}});
    }
};

// Built on the first call and then reused, so the controls still hold what the last run left in
// them.
TextLineWindow& dialog() {
    static TextLineWindow d;
    return d;
}

// Only the button of the value is on.
}  // namespace

// The four settings are read on entry and written back only when the window is accepted, with 1
// returned; otherwise they are untouched and the result is 0.
int text_line_settings(int* size, int* textWidth, int* lineWidth, int* font, int* x1, int* y1, int* x2, int* y2,
                       int* savedFlag) {
    TextLineWindow& d = dialog();
    Window& w = d.window;
    // All three groups are set anew on each call, or choices from a cancelled run would show up
    // again.
    setRadioGroup(d.textWidths, *textWidth);
    setRadioGroup(d.lineWidths, *lineWidth);
    setRadioGroup(d.fonts, *font);
    // Forces the index into the list: 25 becomes 17 and -3 becomes 0.
    w.initialSelection = std::clamp(*size, 0, size_count - 1);
    int selection = 0;
    // The area and savedFlag go to run_dialog before the answer is looked at, so they don't depend
    // on whether the settings were accepted.
    const int result = run_dialog(&w, &selection, savedFlag, x1, y1, x2, y2);
    // Any result but 13 counts as a cancel and leaves before the first setting is stored, so the
    // caller never gets a partly changed set.
    if (result != 13) return 0;
    *size = selection;
    *textWidth = radioGroupValue(d.textWidths);
    *lineWidth = radioGroupValue(d.lineWidths);
    *font = radioGroupValue(d.fonts);
    return 1;
}
