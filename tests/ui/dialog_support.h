// Running the dialog runner on the headless virtual PC, and finding text of the 8 x 8
// dialog font on its snapshots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "font8x8.inc"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace dialog_test {

// A folder that is drive C: and holds a copy of the program file.
struct Drive {
    TempDir dir;
    Drive() {
        namespace fs = std::filesystem;
        fs::copy_file(program_file(), dir.file("QMX_DEMO.EXE"));
        fs::permissions(dir.file("QMX_DEMO.EXE"), fs::perms::owner_all, fs::perm_options::add);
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

struct Spot {
    int x = 0, y = 0;
};

// Where `text` stands on the picture in the dialog font: every cell of it (spaces
// included) shows its glyph in one colour on one other colour. The first match, top
// to bottom, left to right.
inline std::optional<Spot> find_text(const PngImage& image, const std::string& text) {
    const int n = static_cast<int>(text.size());
    auto matches = [&](int x0, int y0) {
        bool have_ink = false, have_paper = false;
        uint32_t ink = 0, paper = 0;
        for (int i = 0; i < n; ++i) {
            const unsigned char* glyph = font8x8[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])];
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b) {
                    const uint32_t p = image.at(x0 + 8 * i + b, y0 + r);
                    const bool set = glyph[r] & (0x80 >> b);
                    bool& have = set ? have_ink : have_paper;
                    uint32_t& want = set ? ink : paper;
                    if (!have) {
                        // Ink and paper must differ.
                        if ((set ? have_paper : have_ink) && (set ? paper : ink) == p) return false;
                        have = true;
                        want = p;
                    } else if (want != p) {
                        return false;
                    }
                }
        }
        return true;
    };
    for (int y = 0; y + 8 <= image.height; ++y)
        for (int x = 0; x + 8 * n <= image.width; ++x)
            if (matches(x, y)) return Spot{x, y};
    return std::nullopt;
}

inline bool shows(const PngImage& image, const std::string& text) { return find_text(image, text).has_value(); }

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
