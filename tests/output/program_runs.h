// Headless runs of the whole program for the output tests: a folder that is drive C:
// with the program file, a configuration file with the output settings, the files to
// print, and ports behind files, commands or pseudo-terminals.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/config.h"
#include "setup/config_file.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

struct OutputSettings {
    int format = 11;  // HP Laserjet, as the defaults
    int port = 0;     // LPT1
    int handshake = 3;
};

// The configuration file's image with these output settings, 640 x 480 x 16 colours
// and no sound.
inline std::string config_file_image(const OutputSettings& o) {
    Config c = settings_for_mode(5, 16);
    c.outputFormat = static_cast<uint16_t>(o.format);
    c.port = static_cast<uint16_t>(o.port);
    c.handshake = static_cast<uint16_t>(o.handshake);
    c.sound = 0;
    return settings_file_image(c);
}

struct ProgramFolder {
    TempDir dir;
    ProgramFolder() {
        namespace fs = std::filesystem;
        copy_program_to(dir.file("QMX_DEMO.EXE"));
    }
    void configure(const OutputSettings& o) const { dir.write("QMX_DEMO.CFG", config_file_image(o)); }
    // Runs the program with the script and the environment (QMX_LPT1 and the like); no
    // mouse, so that no pointer lies over the snapshots.
    ProgramRun run(const std::string& script, std::map<std::string, std::string> env = {}) const {
        dir.write("script.txt", program_script(script));
        env["QMX_INPUT"] = dir.file("script.txt");
        env["QMX_SNAPSHOTS"] = dir.path();
        if (!env.count("QMX_MOUSE")) env["QMX_MOUSE"] = "none";
        return run_program({dir.file("QMX_DEMO.EXE")}, env, dir.path());
    }
    // Whether the snapshot shows the text in the dialog font.
    bool shows(const std::string& snapshot, const std::string& text) const {
        const std::optional<PngImage> image = read_png(dir.file(snapshot));
        return image && screen_text::shows(*image, text);
    }
};

// Script pieces: from the opening help text to "Print a File" and past its help text,
// and from the main menu out without the order form.
const std::string to_print_a_file = "key Esc\nkey Down x10\nkey Enter\nkey Esc\n";
const std::string quit_program = "key End\nkey Enter\nkey 'n'\n";
