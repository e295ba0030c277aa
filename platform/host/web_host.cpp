// The host in a web browser: the screen is the page's canvas, keys and the mouse come
// from the page's events, beeps from Web Audio (web/web_host.js). The program's waits
// give the browser its turn through Asyncify (emscripten_sleep), so nothing above the
// host knows it runs in a page. It stands where the SDL window stands.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/host/browser_keys.h"
#include "platform/host/host_backend.h"
#include "platform/host/screen_image.h"
#include "platform/host/shown_state.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/vga/vga.h"

extern "C" {
// In web/web_host.js.
void qmx_page_open(int scripted);
void qmx_page_close();
// The next input event: fields = {kind, modifiers, x, y, button}, x and y in 1/65536
// of the canvas's width and height; code and key for key events. 0 when none.
int qmx_page_next_event(int32_t* fields, char* code, int code_size, char* key, int key_size);
int qmx_page_events_waiting();
void qmx_page_show(const uint8_t* rgba, int width, int height);
void qmx_page_beep(int hz, int ms);
}

namespace host {
namespace {

enum EventKind { key_down = 1, key_up = 2, mouse_move = 3, mouse_down = 4, mouse_up = 5 };

constexpr double pump_interval_ms = 4;     // looking at the page's events during long work
constexpr double yield_interval_ms = 30;   // the browser's turn (and a redraw) during long work

struct Page {
    bool scripted = false;
    bool dirty = true;
    Shown shown;
    double last_pump = 0, last_yield = 0;
    std::vector<uint8_t> rgba;
};

Page page;

// The canvas is the picture at the mode's own resolution; the page stretches it to 4:3.
void redraw() {
    const Shown s = what_is_shown(static_cast<uint64_t>(emscripten_get_now()));
    if (!page.dirty && s == page.shown) return;
    page.dirty = false;
    page.shown = s;
    ScreenImage image = compose_screen();
    if (!vga::in_graphics()) draw_text_cursor(image, s);
    page.rgba.resize(image.rgb.size() * 4);
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        const uint32_t c = image.rgb[i];
        page.rgba[4 * i] = static_cast<uint8_t>(c >> 16);
        page.rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
        page.rgba[4 * i + 2] = static_cast<uint8_t>(c);
        page.rgba[4 * i + 3] = 0xFF;
    }
    qmx_page_show(page.rgba.data(), image.width, image.height);
}

// A place on the canvas to a screen pixel of the mode; the text screen's pointer counts
// 200 lines as the driver's does.
void move_pointer(int fx, int fy) {
    const int width = vga::in_graphics() ? vga::geometry().width : 640;
    const int height = vga::in_graphics() ? vga::geometry().height : 200;
    const int px = std::clamp(static_cast<int>(static_cast<int64_t>(fx) * width >> 16), 0, width - 1);
    const int py = std::clamp(static_cast<int>(static_cast<int64_t>(fy) * height >> 16), 0, height - 1);
    mouse_driver::host_move_to_pixel(px, py);
}

// Takes every waiting event; true when a key (not a modifier alone) was pressed.
bool drain_events() {
    bool key_pressed = false;
    std::array<int32_t, 5> f{};
    char code[32], key[32];
    while (qmx_page_next_event(f.data(), code, sizeof code, key, sizeof key)) {
        const int kind = f[0];
        const auto modifiers = static_cast<uint8_t>(f[1]);
        if (kind == key_down) {
            const browser_keys::KeyEvent e{code, key, modifiers};
            if (auto k = browser_keys::key_of(e)) {
                key_pressed = true;
                if (!page.scripted) bios::push_key(*k);
            }
        }
        if (page.scripted) continue;
        if (kind == key_down || kind == key_up) bios::set_shift_flags(browser_keys::shift_flags(modifiers));
        if (kind == mouse_move || kind == mouse_down || kind == mouse_up) move_pointer(f[2], f[3]);
        if ((kind == mouse_down || kind == mouse_up) && (f[4] == 0 || f[4] == 2))
            mouse_driver::host_button(f[4] == 0 ? 0 : 1, kind == mouse_down);
    }
    page.last_pump = emscripten_get_now();
    return key_pressed;
}

// Lets the browser run for up to ms milliseconds, back early when input comes.
void sleep_for_input(int ms) {
    const double end = emscripten_get_now() + ms;
    do {
        emscripten_sleep(static_cast<unsigned>(std::clamp(end - emscripten_get_now(), 0.0, 10.0)));
    } while (!qmx_page_events_waiting() && emscripten_get_now() < end);
    page.last_yield = emscripten_get_now();
}

bool open_page(bool scripted) {
    page = Page{};
    page.scripted = scripted;
    qmx_page_open(scripted ? 1 : 0);
    redraw();
    return true;
}

void close_page() {
    redraw();
    qmx_page_close();
}

// Called very often during long work: the page's events every few milliseconds, and
// now and then a redraw and the browser's turn, so that the page shows the progress.
void pump_page() {
    const double now = emscripten_get_now();
    if (now - page.last_pump < pump_interval_ms) return;
    drain_events();
    if (now - page.last_yield >= yield_interval_ms) {
        redraw();
        emscripten_sleep(0);
        page.last_yield = emscripten_get_now();
    }
}

void idle_page(int max_ms) {
    drain_events();
    redraw();
    sleep_for_input(std::max(max_ms, 0));
    drain_events();
}

void beep_page(int hz, int ms) {
    if (hz > 0) qmx_page_beep(hz, ms);
}

void keep_text_page() {
    drain_events();
    for (;;) {
        redraw();
        sleep_for_input(50);
        if (drain_events()) return;
    }
}

constexpr Backend web{"web", open_page, close_page, pump_page, redraw, idle_page, beep_page, keep_text_page};

}  // namespace

// The browser build has no SDL window; the page stands in its place.
const Backend& sdl_backend() { return web; }

}  // namespace host
