// The help text window: loads a text from the program file, shows it a page at a time
// and pages with the keys or the three buttons under the text.
#include "ui/help.h"

#include <cstdio>
#include <vector>

#include "core/internal_error.h"
#include "core/program.h"
#include "core/program_file.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr int page_slots = 20;  // page starts: entry k + 1 is known once page k is drawn
// Drawing page k stores the start of page k + 1, so page 18 is the last that can be drawn without
// writing past slot 19.
constexpr int last_page = page_slots - 2;
// Bits that combine into HelpWindow::shown.
constexpr int shows_okay = 1, shows_page_down = 2, shows_page_up = 4;

// State of the one help window, set up again by layout for each run. The page starts point into
// the text block owned by show_help, so they are valid only while a run lasts.
struct HelpWindow {
    Window window;  // colours and rectangle, for drawing the buttons
    Button okay = make_push_button("Okay");
    Button pageUp = make_push_button("Page Up");
    Button pageDown = make_push_button("Page Down");
    int charW = 0, lineH = 0;
    int charsPerLine = 0, linesPerPage = 0;
    int textAreaH = 0;
    const char* pageStart[page_slots] = {};
    int shown = 0;
};

HelpWindow help;

void size_button(Button& b) {
    b.w = text_width(b.label) + text_width("AA");
    b.h = 2 * text_height();
}

// Centres a window of the given percentage of the screen: at 80 percent of 640 by 480 it is 512 by
// 384 at (64, 48). The buttons must be sized before the text area, which gets the height they
// leave over.
void layout(int percent) {
    Window& w = help.window;
    w.bg = ui_white();
    w.fg = 0;
    w.focusFg = 0;
    w.focusBg = ui_mid();
    w.focus = nullptr;
    w.w = screen_width() * percent / 100;
    w.h = percent * screen_height() / 100;
    w.x = (screen_width() - w.w) / 2;
    w.y = (screen_height() - w.h) / 2;
    help.charW = char_width();
    help.lineH = text_height() * 3 / 2;
    for (Button* b : {&help.pageUp, &help.okay, &help.pageDown}) size_button(*b);
    help.textAreaH = w.h - scale_y(16) - help.pageUp.h;
    // The two characters taken off leave a margin at each side: 512 pixels with characters 8 wide
    // give 62 per line.
    help.charsPerLine = w.w / help.charW - 2;
    help.linesPerPage = help.textAreaH / help.lineH - 2;
    const int g = scale_x(16);
    // Centres the three buttons as a group by halving the width they and the two gaps leave. Their
    // positions are relative to the window.
    const int c = (w.w - help.pageUp.w - help.okay.w - help.pageDown.w - 2 * g) / 2;
    help.pageUp.x = c;
    help.okay.x = c + help.pageUp.w + g;
    help.pageDown.x = help.okay.x + help.okay.w + g;
    for (Button* b : {&help.pageUp, &help.okay, &help.pageDown}) b->y = help.textAreaH;
    for (const char*& start : help.pageStart) start = nullptr;
    // No drawn page has the value 0, because Okay is always shown, so the first page always clears
    // the button strip.
    help.shown = 0;
}

void fill(int x, int y, int w, int h, int colour) { fill_rect(x, y, w, h, colour, colour, 0); }

// Pages must first be drawn in order: where page k starts is known only after page k - 1 has been
// wrapped. Going back uses the starts already stored.
void draw_page(int k) {
    if (k > last_page) InternalError("textwdw", 238);
    const char* p = help.pageStart[k];
    if (!p) InternalError("textwdw", 241);
    Window& w = help.window;
    mouse_hide();
    fill(w.x, w.y, w.w, help.textAreaH, w.bg);
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
    set_line_color(0);
    // Keeps at least two bytes even when a narrow window makes charsPerLine smaller than that.
    std::vector<char> line(static_cast<std::size_t>(help.charsPerLine > 1 ? help.charsPerLine : 2));
    for (int i = 0; i < help.linesPerPage && p; ++i) {
        p = help_wrap_line(p, help.charsPerLine, line.data());
        gfx::outtextxy(w.x + help.charW, w.y + help.lineH * (i + 1), line.data());
    }
    // Null here marks page k as the last one; run_window reads it to decide whether paging on is
    // possible.
    help.pageStart[k + 1] = p;

    int wanted = shows_okay;
    if (k > 0) wanted |= shows_page_up;
    if (p) wanted |= shows_page_down;
    // The strip is cleared only when the set of buttons changes, so that a button no longer wanted
    // disappears. From page 0 to a middle page the set goes from 3 to 7; between middle pages it
    // stays 7.
    if (wanted != help.shown) fill(w.x, w.y + help.textAreaH, w.w, w.h - help.textAreaH, w.bg);
    help.shown = wanted;
    // Releases the button that draw_pressed left pressed before the page changed.
    for (Button* b : {&help.pageUp, &help.okay, &help.pageDown}) b->state = 0;
    draw_control(&w, &help.okay);
    if (wanted & shows_page_up) draw_control(&w, &help.pageUp);
    if (wanted & shows_page_down) draw_control(&w, &help.pageDown);
    mouse_show();
}

void draw_pressed(Button& b) {
    b.state = 1;
    draw_control(&help.window, &b);
}

bool under_pointer(const Button& b) {
    const int x = mouse_x() - help.window.x, y = mouse_y() - help.window.y;
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

// A click means the key of the button under the pointer, shown or not.
int click_key() {
    // A hidden button needs no check here, since run_window ignores a page key that leads nowhere.
    if (under_pointer(help.okay)) return KEY_ENTER;
    if (under_pointer(help.pageUp)) return KEY_PGUP;
    if (under_pointer(help.pageDown)) return KEY_PGDN;
    return 0;
}

// Runs until Enter on the last page or Esc on any page, and returns that key. Because drawn starts
// at -1, the first page is drawn before any event is read.
int run_window(const char* text, int percent) {
    layout(percent);
    help.pageStart[0] = text;
    mouse_hide();
    fill(help.window.x, help.window.y, help.window.w, help.window.h, help.window.bg);
    mouse_show();
    int k = 0, drawn = -1, result = 0;
    while (!result) {
        if (k != drawn) {
            draw_page(k);
            drawn = k;
        }
        int event = get_event(nullptr);
        // Clicks become keys before Enter is looked at, so a click on Okay also pages down while
        // more text follows.
        if (event == EV_CLICK) event = click_key();
        const bool next = help.pageStart[k + 1] != nullptr;
        if (event == KEY_ENTER && next) event = KEY_PGDN;
        if (event == KEY_ENTER || event == KEY_ESC) {
            draw_pressed(help.okay);
            result = event;
        } else if ((event == KEY_UP || event == KEY_PGUP) && k > 0) {
            draw_pressed(help.pageUp);
            --k;
        } else if ((event == KEY_DOWN || event == KEY_PGDN) && next) {
            draw_pressed(help.pageDown);
            ++k;
        }
    }
    // The window's area is left filled with colour 0; show_help reports the rectangle to its
    // caller.
    fill(help.window.x, help.window.y, help.window.w, help.window.h, 0);
    return result;
}

// Text n from the program file with a zero behind it, in a block from the heap.
char* load_text(int number) {
    // The number is used as an index unchecked; show_help tests its range first.
    const uint16_t size = helpSize[number];
    char* text = static_cast<char*>(heap::alloc(size + 1u));
    if (!text) return nullptr;
    text[size] = '\0';
    dos::File* f = dos::fopen(programPath, "rb");
    // A short read counts as failure. The file is closed either way, and the block is freed on
    // failure; otherwise the caller must free it.
    const bool read = f && dos::fseek(f, helpOffset[number], SEEK_SET) == 0 && dos::fread(text, 1, size, f) == size;
    if (f) dos::fclose(f);
    if (!read) {
        heap::free(text);
        return nullptr;
    }
    return text;
}

}  // namespace

// Returns 1 when the text was shown, with the closing key in resultOut. When the text cannot be
// loaded it returns 0, resultOut holds 0 and the rectangle shrinks to the screen's centre point.
int show_help(int number, int percent, int* x1, int* y1, int* x2, int* y2, int* resultOut) {
    if (number < 0 || number >= help_text_count) InternalError("textwdw", 385);
    if (resultOut) *resultOut = 0;
    char* text = load_text(number);
    if (!text) {
        if (x1) *x1 = screen_width() / 2;
        if (y1) *y1 = screen_height() / 2;
        if (x2) *x2 = screen_width() / 2;
        if (y2) *y2 = screen_height() / 2;
        return 0;
    }
    const int result = run_window(text, percent);
    heap::free(text);
    window_report_rect(&help.window, x1, y1, x2, y2);
    if (resultOut) *resultOut = result;
    return 1;
}
