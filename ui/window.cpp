// A modal window: its description linked from static controls (columns, Tab rings,
// radio groups, the dialogs built of them), laid out afresh from the font metrics at
// every opening (each control measured and placed in columns side by side, the window
// sized around them and centred on the screen), opened over the screen it saves in two
// bands (one image may not exceed 64 KB) with its controls reset and drawn, and closed
// with the bands put back; and the drawing of its titles, status line and rectangles
// relative to it. Every routine that draws hides the pointer meanwhile.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/internal_error.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/window_internal.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// by kind: button, list, entry, label, level column
constexpr const window_detail::ControlOps* kinds[] = {&window_detail::button_ops, &window_detail::list_ops,
                                                      &window_detail::entry_ops, &window_detail::label_ops,
                                                      &window_detail::level_column_ops};
// The table is indexed by Control::kind, so its order must follow the CTL_ constants 0 to 4. Only
// the count is checked here: two swapped entries would still compile.
static_assert(std::size(kinds) == CTL_LEVELS + 1);

// Fills in the control's w and h through its kind's table. The calls after the checks rely on
// InternalError not returning.
void measure(Control* c) {
    if (!c) InternalError("windows1", 803);
    const window_detail::ControlOps* ops = window_detail::ops_of(c);
    if (!ops) InternalError("windows1", 811);
    ops->measure(c);
}

struct Bands {
    int mid;  // last row of the upper band
    unsigned upperSize, lowerSize;
};

// Splits the window at row y + h / 2, with inclusive coordinates: for y = 40 and h = 101, mid is
// 90, the upper band rows 40 to 90 and the lower 91 to 140. window_close works out the same split
// by itself, so both must change together.
Bands bands_of(const Window* window) {
    const int right = window->x + window->w - 1, mid = window->y + window->h / 2;
    return {mid, gfx::imagesize(window->x, window->y, right, mid),
            gfx::imagesize(window->x, mid + 1, right, window->y + window->h - 1)};
}

// Saves the screen under the window; false when it could not be saved.
bool save_screen(Window* window) {
    const Bands b = bands_of(window);
    if (b.upperSize == 0 || b.lowerSize == 0) return false;
    // One block holds both bands, so they are obtained or refused together and a single free
    // releases them.
    auto* block = static_cast<uint8_t*>(heap::alloc(std::size_t{b.upperSize} + b.lowerSize));
    if (!block) return false;
    const int right = window->x + window->w - 1;
    gfx::getimage(window->x, window->y, right, b.mid, block);
    gfx::getimage(window->x, b.mid + 1, right, window->y + window->h - 1, block + b.upperSize);
    window->savedUpper = block;
    window->savedLower = block + b.upperSize;
    return true;
}

void draw_titles(const Window* window) {
    const int gy = window_detail::gap_y(), textH = text_height();
    mouse_hide();
    window_detail::use_dialog_font();
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    set_line_color(window->fg);
    // The clamp keeps the index within title[3]. A null title draws nothing but still takes up its
    // line.
    for (int i = 0; i < std::clamp(window->titleCount, 0, 3); ++i)
        if (window->title[i]) gfx::outtextxy(window->x + window->w / 2, window->y + gy + textH / 2 + i * (textH + gy), window->title[i]);
    mouse_show();
}

void polygon_rect(Window* window, int x, int y, int w, int h, int outline, int fill, int chamfer) {
    fill_rect(window->x + x, window->y + y, w, h, outline, fill, chamfer);
}

}  // namespace

namespace window_detail {

// The range is tested before the table is read, so a bad kind gives null and the caller decides
// what to do.
const ControlOps* ops_of(const Control* control) {
    return control->kind >= 0 && control->kind <= CTL_LEVELS ? kinds[control->kind] : nullptr;
}

// The text style is state of the graphics library that other drawing can change, so it is set
// before each measurement and each text output here.
void use_dialog_font() { gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1); }

int gap_x() { return scale_x(16); }
int gap_y() { return scale_y(16); }

int list_row_height() { return scale_y(16) / 2 + text_height() + (screen_height() <= 200 ? 1 : 0); }

// y is the middle of the text, not its top. Null or empty text returns before the pointer or the
// text settings are touched.
void draw_text(int x, int y, const char* text, int colour) {
    if (!text || !*text) return;
    mouse_hide();
    use_dialog_font();
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
    set_line_color(colour);
    gfx::outtextxy(x, y, text);
    mouse_show();
}

Colours colours_of(const Window* window, const Control* control) {
    // The first test keeps a null control from matching a window whose focus is null as well.
    if (control && control == window->focus) return {window->focusFg, window->focusBg};
    return {window->fg, window->bg};
}

}  // namespace window_detail

// For {a, b, c} the head becomes a, then a->next = b and b->next = c. A control has one next link,
// so it can stand in one column only. An empty list leaves the old head in place.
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
    // Ends the chain even if the last control was linked before; a leftover link would lead every
    // walk of the column into other controls.
    if (previous) previous->next = nullptr;
}

void link_focus_ring(std::initializer_list<Button*> buttons) {
    if (buttons.size() == 0) return;
    // Starting from the last button closes the ring without a special case: for {a, b, c} the
    // first pass links c and a both ways. A single button becomes its own neighbour. The empty
    // list has returned already, as it has no last element.
    Button* previous = *(buttons.end() - 1);
    for (Button* b : buttons) {
        b->prevFocus = previous;
        previous->nextFocus = b;
        previous = b;
    }
}

// The ring runs one way: {a, b, c} gives c->group = a, a->group = b, b->group = c. A lone member
// points at itself, so its group is still not null, which sets it apart from a check box.
void link_radio_group(std::initializer_list<Button*> buttons) {
    if (buttons.size() == 0) return;
    Button* previous = *(buttons.end() - 1);
    for (Button* b : buttons) {
        previous->group = b;
        previous = b;
    }
}

// Only pointers are stored, so the controls, title and status text must outlive the window.
// Without a title or columns in the parts, the window's earlier values for them stay.
void build_dialog(Window* window, const DialogParts& parts) {
    if (parts.title) {
        window->titleCount = parts.lineBelowTitle ? 2 : 1;
        window->title[0] = parts.title;
    }
    if (parts.columns.size() > 0) window->columns = static_cast<int>(parts.columns.size());
    int column = 0;
    for (const auto& controls : parts.columns) set_window_column(window, column++, controls);
    window->list = parts.list;
    window->entry = parts.entry;
    window->levels = parts.levels;
    // The okay button is both the first focus and the default button; window_layout returns the
    // focus to it at each later opening.
    window->focus = window->defaultButton = parts.okay;
    window->cancelButton = parts.cancel;
    window->status = parts.status;
    link_focus_ring(parts.focusRing);
    for (const auto& group : parts.radioGroups) link_radio_group(group);
}

int char_width() {
    window_detail::use_dialog_font();
    return gfx::textwidth("A");
}

int text_height() {
    window_detail::use_dialog_font();
    return gfx::textheight("A");
}

// Null measures 0, which lets window_layout pass the empty title lines through the same loop.
int text_width(const char* text) {
    if (!text) return 0;
    window_detail::use_dialog_font();
    return gfx::textwidth(text);
}

// Needs the graphics mode set, since the font and the scaled gaps are measured in it. It must run
// before window_open, which draws at the position and size found here.
void window_layout(Window* window) {
    if (!window) InternalError("windows1", 803);
    using window_detail::gap_x;
    using window_detail::gap_y;
    const int gx = gap_x(), gy = gap_y(), textH = text_height();
    const int titleCount = std::clamp(window->titleCount, 0, 3);
    // First row of the controls: with gy = 16, textH = 8 and two title lines, 16 + 2 * 24 = 64.
    const int top = gy + titleCount * (textH + gy);
    const int statusH = window->status ? textH + gy : 0;

    int widestTitle = 0;
    for (int i = 0; i < titleCount; ++i) widestTitle = std::max(widestTitle, text_width(window->title[i]));
    const int titleW = std::max(2 * gx, widestTitle) + gx;

    int x = gx, deepest = 0;
    for (int column = 0; column < std::clamp(window->columns, 0, 5); ++column) {
        int y = top, columnW = 0;
        for (Control* c = window->columnHead[column]; c; c = c->next) {
            // Must come first: it sets the w and h that the column width and the next y are taken
            // from.
            measure(c);
            c->x = x;
            c->y = y;
            columnW = std::max(columnW, c->w);
            // y ends one gap below the last control. From top = 64 with gy = 16, two controls 20
            // high give 100, then 136.
            y += c->h + gy;
        }
        x += columnW + gx;
        deepest = std::max(deepest, y);
    }
    // x already holds the gap after the last column, so the right margin is two gaps: with gx =
    // 16, one column 100 wide gives x = 132 and a width of 148.
    const int width = std::max(x + gx, titleW);
    const int height = deepest + statusH + gy;
    // A window as large as the screen is refused too, so the centred x and y below cannot be
    // negative.
    if (width >= screen_width()) InternalError("windows1", 1084);
    if (height >= screen_height()) InternalError("windows1", 1085);
    window->w = width;
    window->h = height;
    window->x = (screen_width() - width) / 2;
    window->y = (screen_height() - height) / 2;
    // A reused dialog thus opens on its default button, not where the last run left the focus. A
    // window without a focus stays without one.
    if (window->focus && window->defaultButton) window->focus = window->defaultButton;
}

void window_reset_controls(Window* window) {
    if (!window) InternalError("windows1", 820);
    for (int column = 0; column < std::clamp(window->columns, 0, 5); ++column)
        for (Control* c = window->columnHead[column]; c; c = c->next) {
            const window_detail::ControlOps* ops = window_detail::ops_of(c);
            if (!ops) InternalError("windows1", 828);
            ops->reset(window, c);
        }
}

// Needs window_layout first. Nothing is allocated, so the answer holds only until the heap
// changes.
int window_fits_memory(Window* window) {
    const Bands b = bands_of(window);
    return b.upperSize != 0 && b.lowerSize != 0 && heap::free_above_top() >= uint32_t{b.upperSize} + b.lowerSize;
}

int window_open(Window* window, int fg, int bg, int focusFg, int focusBg, int* savedFlag, int mustSave) {
    if (!window) InternalError("windows1", 820);
    mouse_hide();
    // Cleared before saving, so that after a failed or skipped save window_close finds no old
    // block to put back.
    window->savedUpper = window->savedLower = nullptr;
    if (savedFlag) {
        *savedFlag = 0;
        // The screen must be saved before the first drawing, or the bands would hold the window
        // itself.
        if (save_screen(window))
            *savedFlag = 1;
        else if (mustSave) {
            // Matches the mouse_hide above on this early way out.
            mouse_show();
            return 0;
        }
    }
    // Stored before anything is drawn, because the titles, controls and status line read their
    // colours from the window.
    window->fg = fg;
    window->bg = bg;
    window->focusFg = focusFg;
    window->focusBg = focusBg;
    fill_rect(window->x, window->y, window->w, window->h, 0, bg, 0);
    draw_titles(window);
    window_reset_controls(window);
    window_draw_controls(window);
    window_draw_status(window);
    mouse_show();
    return 1;
}

// x2 and y2 lie one past the last column and row: x = 100 and w = 200 cover columns 100 to 299,
// and x2 is 300.
void window_report_rect(const Window* window, int* x1, int* y1, int* x2, int* y2) {
    if (x1) *x1 = window->x;
    if (y1) *y1 = window->y;
    if (x2) *x2 = window->x + window->w;
    if (y2) *y2 = window->y + window->h;
}

void window_close(Window* window, int* savedFlag) {
    mouse_hide();
    if (savedFlag && *savedFlag && window->savedUpper) {
        gfx::putimage(window->x, window->y, window->savedUpper, gfx::COPY_PUT);
        gfx::putimage(window->x, window->y + window->h / 2 + 1, window->savedLower, gfx::COPY_PUT);
        // Frees both bands, as savedLower points into the same block. *savedFlag stays set, so the
        // caller can still tell that the screen was put back.
        heap::free(window->savedUpper);
        window->savedUpper = window->savedLower = nullptr;
    } else {
        // With nothing saved the area is only painted in colour 0; what lay there is left for the
        // caller to repaint.
        fill_rect(window->x - 1, window->y - 1, window->w + 1, window->h + 1, 0, 0, 0);
    }
    mouse_show();
}

int open_dialog(Window* window, int* savedFlag, int mustSave) {
    window_layout(window);
    return window_open(window, ui_black(), ui_white(), ui_black(), ui_mid(), savedFlag, mustSave);
}

void draw_control(Window* window, Control* control) {
    if (!window) InternalError("windows1", 837);
    if (!control) InternalError("windows1", 838);
    const window_detail::ControlOps* ops = window_detail::ops_of(control);
    if (!ops) InternalError("windows1", 847);
    // Colours are picked at each drawing, so redrawing a control after the focus moves is enough
    // to show the change.
    ops->draw(window, control, window_detail::colours_of(window, control));
}

void window_draw_controls(Window* window) {
    for (int column = 0; column < window->columns && column < 5; ++column)
        for (Control* c = window->columnHead[column]; c; c = c->next) draw_control(window, c);
}

void window_draw_status(Window* window) {
    if (!window->status) return;
    const int gx = window_detail::gap_x(), gy = window_detail::gap_y();
    const int textH = text_height(), charW = char_width();
    const int available = window->w - 2 * gx;
    const int centre = window->h - gy - textH / 2;
    // Clears the whole strip first, so a shorter text leaves nothing of a longer one.
    window_fill_rect(window, gx, centre - textH / 2, available, textH, window->bg, window->bg);
    const int fits = available / charW;
    // With 168 pixels and 8 a character, 21 fit; a text of 30 gets "..." at index 18 and ends at
    // 21. The cut is lasting, as it is made in the caller's buffer.
    if (static_cast<int>(std::strlen(window->status)) > fits) std::strcpy(window->status + std::max(fits - 3, 0), "...");
    window_detail::draw_text(window->x + gx, window->y + centre, window->status, window->fg);
}

void window_outline_rect(Window* window, int x, int y, int w, int h, int colour) {
    int points[18];
    rect_polygon(window->x + x, window->y + y, w, h, 0, points);
    mouse_hide();
    // Write mode and line style persist between drawing calls, so both are set here instead of
    // inherited.
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    set_line_color(colour);
    gfx::drawpoly(9, points);
    mouse_show();
}

void window_fill_rect(Window* window, int x, int y, int w, int h, int outline, int fill) {
    polygon_rect(window, x, y, w, h, outline, fill, 0);
}

void window_chamfer_rect(Window* window, int x, int y, int w, int h, int outline, int fill) {
    polygon_rect(window, x, y, w, h, outline, fill, 1);
}

int run_dialog(Window* window, int* selection, int* savedFlag, int* x1, int* y1, int* x2, int* y2) {
    // The result can be ignored: mustSave defaults to 0, and window_open returns 0 only when it is
    // set.
    open_dialog(window, savedFlag);
    // Drops input that arrived before the dialog was on screen, so it cannot answer it.
    flush_input();
    if (selection) *selection = window->initialSelection;
    const int result = window_run_blinking(window, selection, nullptr);
    window_report_rect(window, x1, y1, x2, y2);
    window_close(window, savedFlag);
    return result;
}
