#include "platform/host/host.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "platform/host/clock.h"
#include "platform/host/host_backend.h"
#include "platform/host/png_writer.h"
#include "platform/host/screen_image.h"
#include "platform/host/script_player.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"

namespace host {
namespace {

constexpr int idle_ms = 5;  // one turn of waiting in real time

const Backend* backend = &headless_backend();
bool opened = false;
bool headless = true;
std::optional<ScriptPlayer> player;
void (*shutdown_handler)() = nullptr;
bool exit_marker_set = false;
bool exiting = false;

void mark_exiting() { exiting = true; }

[[noreturn]] void script_ended() {
    std::fprintf(stderr, "input script ended\n");
    // Inside exit processing (a key read by an exit handler) exit() must not run again.
    if (exiting) power_off(3);
    std::exit(3);
}

// The whole script; a folder or a file that fails half-way is no empty script.
std::optional<std::string> read_whole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    errno = error;
    if (failed) return std::nullopt;
    return text;
}

void load_script(const std::string& path) {
    std::optional<std::string> text = read_whole(path);
    if (!text) {
        std::fprintf(stderr, "input script %s cannot be read: %s\n", path.c_str(), std::strerror(errno));
        std::exit(4);
    }
    auto parsed = script::parse(*text);
    if (auto* error = std::get_if<script::Error>(&parsed)) {
        std::fprintf(stderr, "%s\n", script::describe(*error).c_str());
        std::exit(4);
    }
    player.emplace(std::move(std::get<std::vector<script::Action>>(parsed)));
}

}  // namespace

void start() {
    const settings::Settings& s = settings::get();
    headless = s.host == settings::HostKind::headless;
    player.reset();
    if (s.input_script) load_script(*s.input_script);
    if (player || headless) clock::start_virtual(s.start_time);
    else clock::start_real();
    backend = headless ? &headless_backend() : &sdl_backend();
    if (!backend->open(player.has_value())) {
        std::printf("No display could be opened; to run without a window, set QMX_HOST=headless and give an "
                    "input script in QMX_INPUT.\n");
        std::fflush(stdout);
        std::exit(1);
    }
    opened = true;
}

void stop() {
    if (!opened) return;
    opened = false;
    backend->close();
    backend = &headless_backend();
}

void keep_text_screen() {
    if (opened && !player && !vga::in_graphics() && vga::text_has_content()) backend->keep_text_screen();
}

void set_shutdown_handler(void (*handler)()) { shutdown_handler = handler; }

void power_off(int exit_code) {
    std::fflush(nullptr);
    if (shutdown_handler) shutdown_handler();
    _exit(exit_code);
}

void wait_for_user() {
    // Exit handlers the program registers run before the platform's; marking the
    // start of exit processing from here lets a key read inside them end cleanly.
    if (!exit_marker_set) {
        exit_marker_set = true;
        std::atexit(mark_exiting);
    }
    backend->pump_events();
    backend->present();
    if (player) {
        if (!player->turn()) script_ended();
        backend->idle(0);
        return;
    }
    if (headless) script_ended();
    backend->idle(idle_ms);
}

void wait_for_time() {
    backend->pump_events();
    backend->present();
    if (clock::is_virtual()) {
        clock::pass_ticks(1);
        backend->idle(0);
    } else {
        backend->idle(idle_ms);
    }
}

void delay_ms(uint32_t ms) {
    backend->pump_events();
    backend->present();
    if (clock::is_virtual()) {
        clock::pass_ms(ms);
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        backend->idle(static_cast<int>(left < 10 ? left : 10));
        backend->present();
    }
}

uint32_t read_tick_count() { return clock::read_ticks(); }
int64_t time_of_day() { return clock::unix_time(); }
DateTime date_time() { return clock::date_time(); }

void beep(int hz, int ms) {
    if (ms <= 0) return;
    backend->beep(hz, ms);
    delay_ms(static_cast<uint32_t>(ms));
}

void pump_events() { backend->pump_events(); }
void present() { backend->present(); }

bool snapshot(const std::string& path) {
    std::string full = path;
    if (!path.empty() && path[0] != '/') full = settings::get().snapshots_dir + "/" + path;
    return write_png(full, compose_screen());
}

}  // namespace host
