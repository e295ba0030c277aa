#include "platform/host/host.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>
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

constexpr int idle_ms = 5;  // one turn of a timed wait in real time

const Backend* backend = &headless_backend();
bool opened = false;
bool headless = true;
std::optional<ScriptPlayer> player;
void (*shutdown_handler)() = nullptr;
void (*wait_handler)() = nullptr;

void on_wait() {
    if (wait_handler) wait_handler();
}
bool exit_marker_set = false;
bool exiting = false;

void mark_exiting() { exiting = true; }

[[noreturn]] void script_ended() {
    std::fprintf(stderr, "input script ended\n");
    // Inside exit processing (a key read by an exit handler) exit() must not run again.
    if (exiting) power_off(3);
    std::exit(3);
}

// The script is read a line at a time as the run goes on. A plain file is read through
// once first, so that a line the host cannot read stops the run before anything
// happens; a pipe or a device can only be read as it comes.
std::FILE* script_file = nullptr;
std::string script_path;
std::optional<script::Reader> script_reader;

// A line found bad while the run goes on (in a pipe, say) switches the PC off: the
// program's own exit processing would only add screens nobody asked for.
[[noreturn]] void bad_script(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    power_off(4);
}

int next_script_byte() {
    const int c = std::getc(script_file);
    return c == EOF ? -1 : c;
}

// A folder, or a file that fails half-way, is no script that has ended.
void check_script_read() {
    if (!std::ferror(script_file)) return;
    bad_script("input script " + script_path + " cannot be read: " + std::strerror(errno));
}

std::optional<script::Action> next_script_action() {
    script::Action action;
    script::Error error;
    switch (script_reader->next(action, error)) {
    case script::Reader::Step::action: return action;
    case script::Reader::Step::error: bad_script(script::describe(error));
    case script::Reader::Step::end: break;
    }
    check_script_read();
    return std::nullopt;
}

void load_script(const std::string& path) {
    script_path = path;
    if (script_file) std::fclose(script_file);
    script_file = std::fopen(path.c_str(), "rbe");
    if (!script_file) bad_script("input script " + path + " cannot be read: " + std::strerror(errno));
    struct stat st {};
    const bool whole_file = fstat(fileno(script_file), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    if (whole_file) {
        script_reader.emplace(next_script_byte);
        while (next_script_action()) {
        }
        std::rewind(script_file);
    }
    script_reader.emplace(next_script_byte);
    player.emplace(next_script_action);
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
void set_wait_handler(void (*handler)()) { wait_handler = handler; }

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
    on_wait();
    backend->pump_events();
    backend->present();
    if (player) {
        if (!player->turn()) script_ended();
        backend->idle(0);
        return;
    }
    if (headless) script_ended();
    // Nothing but input can change before the next tick: sleep until one or the other.
    backend->idle(clock::ms_to_next_tick());
}

void wait_for_time() {
    on_wait();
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
    on_wait();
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
