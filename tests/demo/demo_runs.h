// Whole drawing demonstrations in the test process: the editor under a script to its
// end, the drawing as the quit found it, and the Tessarix file read back to its levels.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/colormap.h"
#include "core/config.h"
#include "core/program_file.h"
#include "demo/demo_player.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/screen/selection.h"
#include "engine/depth_reading.h"
#include "engine/dither.h"
#include "engine/stereo.h"
#include "platform/bios/bios.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/vga/vga.h"
#include "setup/config_file.h"
#include "tests/draw/editor_fixture.h"
#include "tests/import/pcx_builder.h"

namespace demo_runs {

// A video mode of the table on the adapter that offers it.
struct Mode {
    const char* name;
    const char* adapter;  // QMX_ADAPTER
    settings::Adapter kind;
    int videoMode;
    bool fromSettingsFile;  // not the adapter's first mode
    int W, H, colours;
};
inline const std::vector<Mode>& everyMode() {
    static const std::vector<Mode> modes = {
        {"Cga320x200", "cga", settings::Adapter::cga, 0, false, 320, 200, 4},
        {"Cga640x200", "cga", settings::Adapter::cga, 1, true, 640, 200, 3},
        {"Ega640x350x4", "ega64", settings::Adapter::ega64, 3, false, 640, 350, 4},
        {"Ega640x350x16", "ega", settings::Adapter::ega, 4, false, 640, 350, 16},
        {"Vga640x480", "vga", settings::Adapter::vga, 5, false, 640, 480, 16},
        {"Hercules720x348", "hercules", settings::Adapter::hercules, 6, false, 720, 348, 3},
    };
    return modes;
}

inline Machine machineOf(const Mode& m) {
    Machine machine;
    machine.adapter = m.kind;
    machine.mode = m.videoMode;
    return machine;
}

// What the user does in a demonstration: closes its help text on the last page, chooses
// output format `format` to a disk file in the output options and holds both Shift keys
// for the rest of the demonstration; then names the file, closes the warning about
// relative levels when there is one (message 29) and looks at the Tessarix.
inline std::string userLines(int format, const std::string& file, bool warned) {
    std::string s;
    for (int i = 0; i < 19; ++i) s += "key PgDn\n";
    s += "key Enter\n";
    s += "key Home\nkey Down x" + std::to_string(format) + "\n";
    s += "key Tab x3\nkey Enter\nkey Tab x2\nshift down\nkey Enter\n";
    s += "shift up\ntype \"" + file + "\"\nkey Enter\n";
    if (warned) s += "key Enter\n";
    return s + "key Space\n";
}

// Whether the pass warns that relative levels drift: a level of the last row outside
// the absolute range of the mode, in a strip after the first.
inline bool driftWarned(const std::vector<int>& levels, int w, int h, int colours, int stripWidth, const ColorMap& map) {
    if (!map.relative) return false;
    const int half = colours / 2, low = half + 1 - colours;
    for (int x = stripWidth; x < w; ++x) {
        const int v = levels[static_cast<std::size_t>((h - 1) * w + x)];
        if (v > half || v < low) return true;
    }
    return false;
}

// The screen as the editor's quit found it: captured when the editor is handed the
// Esc that opens its File Menu for the last time (the count of Esc key steps the
// script has), with the markers, the selection and the cursor taken off as the menu
// takes them off.
// With typeAlong the user types and clicks before every step as well.
struct Capture {
    int escapesLeft = 0;
    std::vector<uint8_t> screen;
    bool typeAlong = false;
};
inline Capture& capture() {
    static Capture c;
    return c;
}
inline void typeAndClick() {
    for (int code : {int{'Q'}, KEY_ENTER, KEY_F6, int{'y'}, KEY_DEL, KEY_ESC, KEY_DOWN, int{'+'}, KEY_F10}) {
        bios::Key k;
        if (code < 256) k.ascii = static_cast<uint8_t>(code);
        else k.scan = static_cast<uint8_t>(code - 256);
        bios::push_key(k);
    }
    mouse_driver::host_move_to_pixel(screen_width() / 3, screen_height() / 3);
    for (int button : {0, 1}) {
        mouse_driver::host_button(button, true);
        mouse_driver::host_button(button, false);
    }
}
inline int capturingSource(void (*idle)()) {
    if (capture().typeAlong) typeAndClick();
    const int event = demo_next_event(idle);
    if (event == KEY_ESC && --capture().escapesLeft == 0) {
        clearMarkers();
        selectObject(nullptr);
        hideCursor();
        const vga::Geometry& g = vga::geometry();
        capture().screen.assign(vga::pixels(), vga::pixels() + g.width * g.height);
        showCursor();
    }
    if (demo_attached()) set_demo_event_source(capturingSource);
    return event;
}

inline DemoScript& scriptToRun() {
    static DemoScript s{};
    return s;
}
inline int escSteps(const DemoScript& script) {
    int n = 0;
    for (int i = 0; i < script.count; ++i) n += script.steps[i].type == step_key && script.steps[i].arg1 == KEY_ESC;
    return n;
}
inline void startCapturing(int) {
    capture().escapesLeft = escSteps(scriptToRun());
    capture().screen.clear();
    demo_start(scriptToRun());
    set_demo_event_source(capturingSource);
}

// Runs the editor under `script` as the main menu does.
inline void runWithCapture(const DemoScript& script, int demo) {
    scriptToRun() = script;
    EditorDemoHooks hooks;
    hooks.start = startCapturing;
    hooks.stop = demo_stop;
    hooks.attached = demo_attached;
    setEditorDemoHooks(hooks);
    EXPECT_EQ(runEditor(demo), 1);
}

// The level of every pixel of a captured picture as the map gives it: on two-colour
// modes the half-tone (colour 2, a checkerboard of 0 and 1 on the screen) found as the
// pass finds it (engine/dither.h, whose own tests hold it to its rules: a column's
// relative levels hang on each edge pixel of a half-tone); then the signed wrap into the
// mode's range and, with relative levels, each row from the row above.
inline std::vector<int> levelsOf(const std::vector<uint8_t>& picture, int w, int h, int colours, const ColorMap& map) {
    std::vector<int> colour(picture.size());
    for (std::size_t i = 0; i < picture.size(); ++i) colour[i] = picture[i] & 15;
    if (colours == 3) {
        std::vector<uint8_t> nibbles(picture.size() / 2);
        for (std::size_t i = 0; i < nibbles.size(); ++i)
            nibbles[i] = static_cast<uint8_t>(colour[2 * i] << 4 | colour[2 * i + 1]);
        recognizeDither(0, 0, w, h, nibbles.data());
        for (std::size_t i = 0; i < nibbles.size(); ++i) {
            colour[2 * i] = nibbles[i] >> 4;
            colour[2 * i + 1] = nibbles[i] & 15;
        }
    }
    const int half = colours / 2;
    auto wrap = [&](int v) {
        while (v > half) v -= colours;
        while (v < -half) v += colours;
        return v;
    };
    std::vector<int> level(picture.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * w + x);
            const int own = map.level[colour[i]];
            if (y == 0 || !map.relative) {
                level[i] = wrap(own);
            } else {
                const int above = level[i - static_cast<std::size_t>(w)];
                level[i] = above + wrap(own - above);
            }
        }
    return level;
}

// The dots of an output file as ImageMagick reads it, each colour numbered; empty when
// it could not be read as w x h. A band of fusion dots above the picture (the TIFF
// writer's) is left out.
inline std::vector<int> dotsOf(const std::string& path, int w, int h) {
    const std::string tool = pcx_test::imageMagick();
    if (tool.empty()) return {};
    const std::string command = tool + " '" + path + "' -depth 8 rgb:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::vector<uint8_t> rgb;
    for (int c; (c = std::fgetc(pipe)) != EOF;) rgb.push_back(static_cast<uint8_t>(c));
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3, pictureBytes = rowBytes * static_cast<std::size_t>(h);
    if (pclose(pipe) != 0 || rgb.size() < pictureBytes || rgb.size() % rowBytes != 0) return {};
    const std::size_t band = rgb.size() - pictureBytes;
    std::vector<uint32_t> seen;
    std::vector<int> dots(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const uint8_t* p = &rgb[band + 3 * i];
        const uint32_t c = static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
        std::size_t k = 0;
        while (k < seen.size() && seen[k] != c) ++k;
        if (k == seen.size()) seen.push_back(c);
        dots[i] = static_cast<int>(k);
    }
    return dots;
}

struct Reading {
    int considered = 0;  // runs of pixels of one level, two strips in from the left
    int decoded = 0;     // of them, those at which exactly one level repeats
    int wrong = 0;       // decoded at another level than the drawing's
    std::vector<int> levels;  // every level decoded
};

// The depth read back out of the dots, run by run, against the drawing's levels. With
// few colours eight dots also match at a wrong distance now and then (one in 4^8, one
// in 2^8), so runs of twelve are read with four colours and of sixteen with two.
inline Reading readBack(const std::vector<int>& dots, const std::vector<int>& levels, int w, int h, int stripWidth,
                        int quantumShift, int colours) {
    const int window = colours > 4 ? 8 : colours == 4 ? 12 : 16;
    Reading r;
    int lo = 0, hi = 0;
    for (int v : levels) lo = std::min(lo, v), hi = std::max(hi, v);
    std::vector<uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = static_cast<uint8_t>(dots[static_cast<std::size_t>(y * w + x)] & 15);
        for (int x = 2 * stripWidth; x + window <= w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * w + x);
            bool uniform = true;
            for (std::size_t i = 1; i < static_cast<std::size_t>(window) && uniform; ++i) uniform = levels[at + i] == levels[at];
            if (!uniform) continue;
            ++r.considered;
            const int found = readLevel(row.data(), w, x, stripWidth, quantumShift, lo - 1, hi + 1, window);
            if (found == no_level) continue;
            ++r.decoded;
            r.wrong += found != levels[at];
            if (std::find(r.levels.begin(), r.levels.end(), found) == r.levels.end()) r.levels.push_back(found);
        }
    }
    std::sort(r.levels.begin(), r.levels.end());
    return r;
}

}  // namespace demo_runs
