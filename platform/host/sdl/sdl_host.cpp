#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/host/frame_update.h"
#include "platform/host/host.h"
#include "platform/host/host_backend.h"
#include "platform/host/keys.h"
#include "platform/host/screen_image.h"
#include "platform/host/shown_state.h"
#include "platform/host/sdl/sdl_keys.h"
#include "platform/host/sdl/sdl_library.h"
#include "platform/host/sdl/sdl_xlib_errors.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/vga/vga.h"

namespace host {
namespace {

constexpr int initial_width = 960, initial_height = 720;  // 4:3, as the monitor
constexpr Uint32 pump_interval_ms = 4;      // polling the window during long work
constexpr Uint32 redraw_interval_ms = 30;   // redraws during long work
constexpr int audio_rate = 44100;

struct Window {
    SDL_Window* window = nullptr;
    ScreenImage image;       // the picture as the window shows it now
    bool scripted = false;
    bool drop_text = false;  // text of a key press already delivered
    bool dirty = true;       // the whole window is to be drawn again
    Shown shown;
    Uint32 last_pump = 0, last_redraw = 0;
    SDL_AudioDeviceID audio = 0;
    bool audio_tried = false;
    int audio_freq = audio_rate;
};

Window w;

// Copies the window pixels `part` (0xRRGGBB, row after row) into the window's surface.
void put_pixels(SDL_Surface* surface, const PixelRect& part, const std::vector<uint32_t>& pixels) {
    if (part.empty()) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* at = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(part.y) * surface->pitch +
               static_cast<std::ptrdiff_t>(part.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGB888, pixels.data(), part.w * 4, surface->format->format, at,
                      surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Draws what changed since the last time: the whole window after a resize or an
// exposure, else only the window pixels of the part of the picture that differs.
void redraw() {
    Shown s = what_is_shown(SDL_GetTicks());
    if (!w.dirty && s == w.shown) return;
    w.shown = s;
    w.last_redraw = SDL_GetTicks();
    ScreenImage image = compose_screen();
    if (!vga::in_graphics()) draw_text_cursor(image, s);
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (!surface) return;
    const PixelRect area = picture_area(surface->w, surface->h);
    if (w.dirty) {
        w.dirty = false;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        put_pixels(surface, area, stretch(image, area, area));
        SDL_UpdateWindowSurface(w.window);
    } else {
        const PixelRect part = window_part(changed_area(w.image, image), image.width, image.height, area);
        put_pixels(surface, part, stretch(image, area, part));
        const SDL_Rect rect{part.x, part.y, part.w, part.h};
        if (!part.empty()) SDL_UpdateWindowSurfaceRects(w.window, &rect, 1);
    }
    w.image = std::move(image);
}

// Window coordinates to a screen pixel of the mode; the text screen's pointer
// counts 200 lines as the driver's does.
void move_pointer(int wx, int wy) {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(w.window, &win_w, &win_h);
    PixelRect area = picture_area(win_w, win_h);
    if (area.w <= 0 || area.h <= 0) return;
    int width = vga::in_graphics() ? vga::geometry().width : 640;
    int height = vga::in_graphics() ? vga::geometry().height : 200;
    int px = std::clamp((wx - area.x) * width / area.w, 0, width - 1);
    int py = std::clamp((wy - area.y) * height / area.h, 0, height - 1);
    mouse_driver::host_move_to_pixel(px, py);
}

void toggle_full_screen() {
    bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    w.dirty = true;
}

void deliver_text(const char* utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t cp = *p;
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        cp &= extra ? (0x3F >> extra) : 0x7F;
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
        if (auto c = keys::cp437_from_unicode(cp); c && *c >= 0x20) bios::push_key(keys::character(*c, false));
    }
}

bool modifier(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_CAPSLOCK ||
           s == SDL_SCANCODE_NUMLOCKCLEAR || s == SDL_SCANCODE_SCROLLLOCK;
}

// One window event; `key_pressed` tells keep_text_screen that a key (not a Shift,
// Ctrl or Alt alone) was pressed.
void handle(const SDL_Event& e, bool& key_pressed) {
    switch (e.type) {
    case SDL_QUIT: power_off(0);  // the PC switched off: no exit handlers, no order form
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) w.dirty = true;
        break;
    case SDL_KEYDOWN:
        if ((e.key.keysym.mod & KMOD_ALT) &&
            (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
            if (!e.key.repeat) toggle_full_screen();
            w.drop_text = true;
            break;
        }
        if (!modifier(e.key.keysym.scancode)) key_pressed = true;
        if (w.scripted) break;
        bios::set_shift_flags(sdl_keys::shift_flags(static_cast<SDL_Keymod>(e.key.keysym.mod)));
        if (auto k = sdl_keys::key_of(e.key.keysym)) {
            bios::push_key(*k);
            w.drop_text = true;
        } else {
            w.drop_text = false;
        }
        break;
    case SDL_KEYUP:
        if (!w.scripted) bios::set_shift_flags(sdl_keys::shift_flags(SDL_GetModState()));
        break;
    case SDL_TEXTINPUT:
        if (w.scripted) break;
        if (w.drop_text) w.drop_text = false;
        else deliver_text(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (!w.scripted) move_pointer(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (w.scripted) break;
        move_pointer(e.button.x, e.button.y);
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
            mouse_driver::host_button(e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    default: break;
    }
}

void drain_events(bool& key_pressed) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, key_pressed);
    w.last_pump = SDL_GetTicks();
}

// SDL falls back to drivers that show nothing when no display can be reached; a
// window nobody can see is no window, unless SDL_VIDEODRIVER asks for one by name.
bool real_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

bool open_sdl(bool scripted) {
    if (std::string error; !sdl_library::load(error)) {
        std::fprintf(stderr, "The window's library cannot be loaded: %s\n", error.c_str());
        return false;
    }
    w = Window{};
    w.scripted = scripted;
    // The window's surface is the system's own framebuffer (shared memory on X11), not
    // a texture of a graphics driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL takes X11, so that SDL keeps this handler behind its own and puts it back
    // when it closes its connections, where the error turns up.
    ignore_wakeups_to_a_closed_window();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (!real_display()) {
        SDL_Quit();
        return false;
    }
    w.window = SDL_CreateWindow("Tessarix Workshop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, initial_width,
                                initial_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(w.window, 320, 240);
    // The window's own surface, without a renderer: only changed parts are drawn and
    // sent, and no graphics driver is loaded for a picture this small.
    if (!SDL_GetWindowSurface(w.window)) {
        SDL_DestroyWindow(w.window);
        SDL_Quit();
        return false;
    }
    SDL_StartTextInput();
    redraw();
    return true;
}

void close_sdl() {
    if (w.audio) SDL_CloseAudioDevice(w.audio);
    if (w.window) SDL_DestroyWindow(w.window);
    SDL_Quit();
    w = Window{};
}

// Called very often during long work: looks at the window every few milliseconds and
// redraws it now and then, so it stays responsive and shows the progress.
void pump_sdl() {
    Uint32 now = SDL_GetTicks();
    if (now - w.last_pump < pump_interval_ms) return;
    bool key = false;
    drain_events(key);
    if (now - w.last_redraw >= redraw_interval_ms) redraw();
}

void idle_sdl(int max_ms) {
    bool key = false;
    SDL_Event e;
    if (max_ms > 0 && SDL_WaitEventTimeout(&e, max_ms)) handle(e, key);
    drain_events(key);
}

// Opens the sound output once. Audio libraries report a missing sound card in many
// lines of their own on standard error; those are held back, and the program says
// once, in one line, that it goes on without sound.
void open_audio() {
    w.audio_tried = true;
    std::fflush(stderr);
    const int saved_stderr = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_stderr >= 0 && quiet >= 0) dup2(quiet, STDERR_FILENO);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = audio_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        w.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (w.audio) {
            w.audio_freq = have.freq;
            SDL_PauseAudioDevice(w.audio, 0);
        }
    }
    std::fflush(stderr);
    if (saved_stderr >= 0 && quiet >= 0) dup2(saved_stderr, STDERR_FILENO);
    if (quiet >= 0) close(quiet);
    if (saved_stderr >= 0) close(saved_stderr);
    if (!w.audio) std::fprintf(stderr, "No sound can be played (%s); the program goes on without it.\n", SDL_GetError());
}

void beep_sdl(int hz, int ms) {
    if (!w.audio_tried) open_audio();
    if (!w.audio || hz <= 0) return;
    // Tones asked for faster than they play (virtual time) are not piled up.
    if (SDL_GetQueuedAudioSize(w.audio) > static_cast<Uint32>(w.audio_freq) * 2) return;
    std::vector<int16_t> samples(static_cast<std::size_t>(w.audio_freq) * static_cast<std::size_t>(ms) / 1000);
    const double half_period = w.audio_freq / (2.0 * hz);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int>(static_cast<double>(i) / half_period) % 2 ? -4000 : 4000;
    SDL_QueueAudio(w.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

void keep_text_sdl() {
    SDL_FlushEvent(SDL_KEYDOWN);
    SDL_FlushEvent(SDL_TEXTINPUT);
    for (;;) {
        redraw();
        bool key = false;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 50)) {
            if (e.type == SDL_QUIT) return;
            handle(e, key);
        }
        if (key) return;
    }
}

constexpr Backend sdl{"sdl", open_sdl, close_sdl, pump_sdl, redraw, idle_sdl, beep_sdl, keep_text_sdl};

}  // namespace

const Backend& sdl_backend() { return sdl; }

}  // namespace host
