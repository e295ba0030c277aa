// Running the dialog runner on the headless virtual PC; finding text on its snapshots is
// tests/support/screen_text.h.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace dialog_test {

// A folder that is drive C: and holds a copy of the program file.
struct Drive {
    TempDir dir;
    Drive() {
        namespace fs = std::filesystem;
        copy_program_to(dir.file("QMX_DEMO.EXE"));
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    void make_dir(const std::string& name) const { std::filesystem::create_directories(dir.file(name)); }
    void touch(const std::string& name) const { dir.write(name, "x"); }
};

// Runs the dialog runner in the drive's folder with the commands and the input script;
// snapshots land in the folder.
// `before` comes in front of the runner on the command line (a command that runs it).
inline ProgramRun run_dialogs(const Drive& drive, const std::vector<std::string>& commands, const std::string& script,
                              std::map<std::string, std::string> env = {}, std::vector<std::string> before = {}) {
    drive.dir.write("script.txt", "# dialog test\n" + script);
    env["QMX_INPUT"] = drive.file("script.txt");
    env["QMX_SNAPSHOTS"] = drive.dir.path();
    // No pointer on the snapshots unless a test clicks.
    if (!env.count("QMX_MOUSE")) env["QMX_MOUSE"] = "none";
    std::vector<std::string> argv = std::move(before);
    argv.push_back(QMX_DIALOG_RUNNER);
    argv.insert(argv.end(), commands.begin(), commands.end());
    return run_program(argv, env, drive.dir.path());
}

using screen_text::Spot;
using screen_text::find_text;
using screen_text::shows;

inline PngImage snapshot(const Drive& drive, const std::string& name) {
    std::optional<PngImage> image = read_png(drive.file(name));
    EXPECT_TRUE(image.has_value()) << name;
    return image.value_or(PngImage{});
}

// The value after `key ` on the first output line that starts with it.
inline std::string value_of(const std::string& out, const std::string& key, std::size_t nth = 0) {
    std::size_t at = 0;
    for (;;) {
        at = out.find(key + " ", at);
        if (at == std::string::npos) return "<missing>";
        if (at == 0 || out[at - 1] == '\n') {
            if (nth == 0) break;
            --nth;
        }
        ++at;
    }
    std::size_t start = at + key.size() + 1;
    return out.substr(start, out.find('\n', start) - start);
}

}  // namespace dialog_test
