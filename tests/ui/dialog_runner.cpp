// A small host program for the dialog tests: switches the virtual PC on, starts the
// configured video mode as the program does, and then opens the dialogs named on its
// command line, printing what each returned. The input script decides the answers.
//
//   qmx_dialog_runner message N [line offset text] | question N | notice N [wait]
//                     | demo-message N | select PATTERN [mustSave] | write PATTERN EXT
//                     | help N PERCENT | save | fill BYTES_LEFT | mode N | cd PATH | drive X
//                     | state ; ...
// Commands are separated by ";". The program file must be C:\QMX_DEMO.EXE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/demo_state.h"
#include "core/program.h"
#include "core/program_file.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/platform.h"
#include "setup/config_file.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

using Words = std::vector<std::string>;

int number(const Words& w, std::size_t i, int fallback = 0) {
    return i < w.size() ? std::atoi(w[i].c_str()) : fallback;
}

void print_rect(int x1, int y1, int x2, int y2) { std::printf("rect %d %d %d %d\n", x1, y1, x2, y2); }

// The current drive and the current directory of every readable drive.
void print_state() {
    std::printf("drive %c\n", 'A' + dos::current_drive());
    for (int d = 1; d <= 26; ++d) {
        char dir[128];
        if (dos::current_directory(d, dir, sizeof dir)) std::printf("cwd %c: \\%s\n", 'A' + d - 1, dir);
    }
}

void run(const Words& w) {
    const std::string& what = w[0];
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1, saved = 0;
    const uint32_t free_before = heap::free_above_top();
    if (what == "message") {
        if (w.size() >= 5) set_message_text(number(w, 1), number(w, 2), number(w, 3), w[4].c_str());
        show_message(number(w, 1), &x1, &y1, &x2, &y2, &saved);
        print_rect(x1, y1, x2, y2);
    } else if (what == "demo-message") {
        demoRunning = 1;
        demoMessageCount = 0;
        const uint32_t start = read_ticks();
        show_message(number(w, 1), &x1, &y1, &x2, &y2, nullptr);
        demoRunning = 0;
        std::printf("counted %d ticks %u\n", demoMessageCount, static_cast<unsigned>(ticks_since(start)));
    } else if (what == "question") {
        const int answer = ask_question(number(w, 1), &x1, &y1, &x2, &y2, &saved);
        std::printf("answer %d\n", answer);
        print_rect(x1, y1, x2, y2);
    } else if (what == "notice") {
        // With "wait" the work waits for a key, so that a script can look at the notice.
        int (*work)() = nullptr;
        if (w.size() > 2 && w[2] == "wait") work = [] {
            read_key();
            return 7;
        };
        const uint32_t start = read_ticks();
        const int result = show_notice(number(w, 1), work, &x1, &y1, &x2, &y2, &saved);
        std::printf("result %d ticks %u\n", result, static_cast<unsigned>(ticks_since(start)));
    } else if (what == "select" || what == "write") {
        const char* pattern = w.size() > 1 ? w[1].c_str() : "*.*";
        char* chosen = what == "select"
                           ? select_file(pattern, &x1, &y1, &x2, &y2, &saved, number(w, 2))
                           : select_file_for_writing(pattern, &x1, &y1, &x2, &y2, &saved, 0,
                                                     w.size() > 2 ? w[2].c_str() : nullptr);
        std::printf("chosen %s\n", chosen ? chosen : "(none)");
        print_rect(x1, y1, x2, y2);
        print_state();
    } else if (what == "help") {
        int result = -1;
        const int shown = show_help(number(w, 1), number(w, 2, 100), &x1, &y1, &x2, &y2, &result);
        std::printf("shown %d result %d\n", shown, result);
        print_rect(x1, y1, x2, y2);
    } else if (what == "save") {
        config.interocular = 2;
        const int result = saveConfig();
        std::printf("saved %d interocular %d\n", result, config.interocular);
    } else if (what == "fill") {
        // Leaves only that many bytes free above the heap's top (never freed).
        const uint32_t left = static_cast<uint32_t>(number(w, 1));
        const uint32_t free_bytes = heap::free_above_top();
        if (free_bytes > left + 16) heap::alloc(free_bytes - left - 16);
        std::printf("free %u\n", static_cast<unsigned>(heap::free_above_top()));
        return;
    } else if (what == "mode") {
        // Another video mode of the adapter, as the program options would set it.
        const int mode = number(w, 1);
        if (mode_driver(mode, nullptr, nullptr)) {
            config.videoMode = static_cast<uint16_t>(mode);
            set_configured_mode();
        }
        std::printf("screen %d %d\n", screen_width(), screen_height());
        return;
    } else if (what == "cd") {
        std::printf("cd %d\n", dos::change_directory(w[1].c_str()) ? 1 : 0);
        return;
    } else if (what == "drive") {
        dos::set_current_drive(w[1][0] - 'A');
        return;
    } else if (what == "state") {
        print_state();
        return;
    } else {
        std::printf("unknown %s\n", what.c_str());
        return;
    }
    std::printf("memory %s\n", heap::free_above_top() == free_before ? "kept" : "changed");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = platform::start(argc, argv);
    programPath = "C:\\QMX_DEMO.EXE";
    std::strcpy(programDir, "C:\\");
    if (!readHelpTable() || !check_video_adapter()) return 1;
    loadConfig(config);
    set_configured_mode();
    mouse_enable();
    Words command;
    for (std::size_t i = 1; i <= args.size(); ++i) {
        if (i == args.size() || args[i] == ";") {
            if (!command.empty()) run(command);
            std::fflush(stdout);
            command.clear();
        } else {
            command.push_back(args[i]);
        }
    }
    close_video();
    return 0;
}
