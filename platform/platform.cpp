#include "platform/platform.h"

#include <termios.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/serial/serial.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"

namespace platform {
namespace {

struct sigaction saved_sigint{}, saved_sigquit{}, saved_sigxfsz{};
termios saved_terminal{};
bool terminal_saved = false;
bool switched_off = false;

// Ctrl-C and Ctrl-\ do nothing while the program runs, as its own hooks leave them. A
// host file-size limit is a full disk: the write fails and the program goes on.
void ignore_signals() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_sigint);
    sigaction(SIGQUIT, &ignore, &saved_sigquit);
    sigaction(SIGXFSZ, &ignore, &saved_sigxfsz);
}

void switch_off() {
    if (switched_off) return;
    switched_off = true;
    dos::end_files();
    host::stop();
    serial::close_ports();
    bios::stop();
    if (terminal_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_terminal);
    sigaction(SIGINT, &saved_sigint, nullptr);
    sigaction(SIGQUIT, &saved_sigquit, nullptr);
    sigaction(SIGXFSZ, &saved_sigxfsz, nullptr);
}

// The platform's exit processing: it was registered first, so it runs last.
void at_exit() {
    if (switched_off) return;
    host::keep_text_screen();
    switch_off();
}

std::string program_host_path(const char* argv0) {
    char resolved[PATH_MAX];
    if (realpath("/proc/self/exe", resolved)) return resolved;
    if (argv0 && realpath(argv0, resolved)) return resolved;
    return argv0 ? argv0 : "";
}

}  // namespace

std::vector<std::string> start(int argc, char** argv) {
    settings::load_from_environment();
    const settings::Settings& s = settings::get();
    terminal_saved = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_terminal) == 0;
    // Conventional memory holds the program's own image below the arena, so the arena is
    // what is left of it above.
    heap::init(static_cast<std::size_t>(s.memory_kb) * 1024 - heap::arena_base_linear);
    // A drive is never mapped onto a folder the user did not give: without its folder
    // the PC does not start, as with a setting that cannot be understood.
    if (std::string problem = dos::init(program_host_path(argc > 0 ? argv[0] : nullptr).c_str()); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::exit(2);
    }
    vga::set_text_mode();
    // The host first: a bad script or a missing display ends the run before any port
    // command is started.
    host::start();
    host::set_shutdown_handler(switch_off);
    bios::start();
    serial::open_ports();
    mouse_driver::install();
    ignore_signals();
    std::atexit(at_exit);

    std::vector<std::string> args;
    args.push_back(dos::program_argv0());
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

}  // namespace platform
