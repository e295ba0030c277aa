// Start-up in text mode, up to the main menu: every failure here prints plain lines on
// standard output and ends with exit code 1.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/program.h"
#include "core/program_file.h"
#include "demo/opening_screen.h"
#include "import/pcx_import.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "setup/config_file.h"
#include "shell/hooks.h"
#include "shell/main.h"
#include "shell/main_menu.h"
#include "ui/help.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

int orderFormWanted = 0;
uint8_t savedBreakFlag = 0;

namespace {

// Drive and directory of programPath, as the path splitter gives them. The program
// file's path has passed the DOS path limit, so it always fits.
void setProgramDir() {
    dos::PathParts parts = dos::split_path(programPath);
    std::string dir = parts.drive + parts.dir;
    if (dir.size() >= sizeof programDir) dir.clear();
    std::memcpy(programDir, dir.c_str(), dir.size() + 1);
}

struct SwitchRow {
    char letter;
    int* target;
    int value;
};
// letter, the setting it changes, its value (A is accepted and changes nothing)
const SwitchRow switchTable[] = {
    {'A', nullptr, 0},         {'C', &forcedAdapter, 1}, {'E', &forcedAdapter, 3}, {'H', &forcedAdapter, 7},
    {'M', &forcedAdapter, 2}, {'N', &noMouse, 1},       {'V', &forcedAdapter, 9},
};
static_assert(std::size(switchTable) == 7);

// EGA, VGA and Hercules show the opening picture under the box; the others the box alone.
int showOpeningScreen() {
    const int adapter = adapter_code();
    if (adapter == gfx::EGA || adapter == gfx::VGA || adapter == gfx::HERCMONO) return showEmbeddedPicture(show_opening_screen);
    return show_opening_screen(0);
}

}  // namespace

void parseSwitches(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (word[0] != '-' && word[0] != '/') continue;
        char letter = word[1];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        const SwitchRow* row = nullptr;
        for (const auto& r : switchTable)
            if (letter != '\0' && r.letter == letter) row = &r;
        if (row) {
            if (row->target) *row->target = row->value;
            continue;
        }
        // A word with nothing after its '-' or '/' has no letter to show.
        std::string warning = "WARNING - Unrecognizable -";
        if (letter != '\0') warning += letter;
        warning += " switch\n";
        dos::print(warning.c_str());
        host::delay_ms(1000);
    }
}

int floppyNotice() {
    if (programPath[0] == '\0' || programPath[1] != ':') return 0;
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(programPath[0])));
    if (drive != 'A' && drive != 'B') return 0;
    dos::print("For best performance, you should copy the file QMX_DEMO.EXE\n");
    dos::print("to your hard drive and execute it from there.\n\n");
    dos::print("If you execute QMX_DEMO.EXE from a floppy disk, you must\n");
    dos::print("leave the disk in the floppy drive at all times.\n\n");
    dos::print("Do you wish to continue (Y/N)?\n");
    bios::Key key = bios::read_key();
    return std::toupper(key.ascii) == 'N' ? 1 : 0;
}

int programMain(int argc, char** argv) {
    if (!dosVersionAtLeast(2, 0)) {
        dos::print("You must have DOS 2.0 or higher to run this program.\n");
        return 1;
    }
    if (!checkProgramFile(argc > 0 ? argv[0] : nullptr)) return 1;
    savedBreakFlag = dos::break_checking() ? 1 : 0;
    dos::set_break_checking(false);
    hookBreakAndErrors();
    hookPrintScreen();
    std::srand(static_cast<unsigned>(host::time_of_day()));
    std::atexit(exitHandler);
    setProgramDir();
    parseSwitches(argc, argv);
    if (!readHelpTable()) {
        dos::print("Error trying to access the file QMX_DEMO.EXE\n");
        return 1;
    }
    if (floppyNotice()) return 1;
    if (!check_video_adapter()) return 1;
    loadConfig(config);
    set_configured_mode();
    if (!showOpeningScreen()) {
        close_video();
        dos::print("Error displaying the opening screen.\n");
        return 1;
    }
    mouse_enable();
    show_help(6, 100, nullptr, nullptr, nullptr, nullptr, nullptr);
    return runMainLoop();
}
