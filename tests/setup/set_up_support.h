// For the General Set Up tests: where the toolkit's layout rules put each control of the
// set-up windows on a screen of a given size (worked out here from the rules, not taken
// from the program), the default settings file of a VGA machine byte by byte, the
// program run in a folder of its own, and text of the 8 x 8 dialog font on snapshots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "font8x8.inc"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace set_up_test {

// ----- layout ----------------------------------------------------------------------------

enum class Kind { push, toggle, list, label, levels };

struct Item {
    Kind kind;
    std::string text;  // label of a button or label; the name of a list ("list") or column
    int rows = 0, chars = 0;
    bool scrollBar = false;
};

inline Item push(const std::string& t) { return {Kind::push, t}; }
inline Item toggle(const std::string& t) { return {Kind::toggle, t}; }
inline Item label(const std::string& t = "") { return {Kind::label, t}; }
inline Item list(int rows, int chars, bool scrollBar = false) { return {Kind::list, "list", rows, chars, scrollBar}; }
inline Item levels() { return {Kind::levels, "levels"}; }

struct WindowDescription {
    std::vector<std::string> titles;  // an empty string is an empty title line
    std::vector<std::vector<Item>> columns;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

struct Screen {
    int w = 640, h = 480, colours = 16;  // colours of the level column (3 on two-colour modes)
    int sx(int n) const { return (n * w + 640) / 1280; }
    int sy(int n) const { return (n * h + 480) / 960; }
    int listRow() const { return sy(16) / 2 + 8 + (h <= 200 ? 1 : 0); }
    int cellW() const { return colours <= 4 ? sx(88) : sx(64); }
    int levelRow() const { return colours <= 4 ? sy(72) : sy(44); }
};

struct Placed {
    Rect window;
    std::map<std::string, Rect> at;  // screen rectangles by label text (empty labels left out)
    std::map<std::string, Kind> kinds;
    std::vector<std::string> titles;
    const Rect& operator[](const std::string& name) const {
        auto it = at.find(name);
        EXPECT_NE(it, at.end()) << name;
        static const Rect none;
        return it == at.end() ? none : it->second;
    }
    // A script line that clicks the middle of a control.
    std::string click(const std::string& name) const {
        const Rect& r = (*this)[name];
        return "click " + std::to_string(r.cx()) + " " + std::to_string(r.cy()) + "\n";
    }
};

inline int text_w(const std::string& s) { return 8 * static_cast<int>(s.size()); }

inline Placed place(const WindowDescription& description, const Screen& s) {
    const int gx = s.sx(16), gy = s.sy(16), textH = 8;
    const int top = gy + static_cast<int>(description.titles.size()) * (textH + gy);
    int titleW = 2 * gx;
    for (const std::string& t : description.titles) titleW = std::max(titleW, text_w(t));
    titleW += gx;
    struct Local {
        std::string name;
        Kind kind;
        Rect r;
    };
    std::vector<Local> controls;
    int x = gx, deepest = 0;
    for (const auto& column : description.columns) {
        int y = top, widest = 0;
        for (const Item& item : column) {
            int w = 0, h = 0;
            switch (item.kind) {
                case Kind::push: w = text_w(item.text) + 16; h = 16; break;
                case Kind::toggle: w = text_w(item.text) + 3 * s.sx(14); h = std::max(2 * s.sy(14), 8); break;
                case Kind::list: w = 8 * (item.chars + 2) + (item.scrollBar ? s.sx(32) : 0); h = s.listRow() * item.rows; break;
                case Kind::label: w = text_w(item.text); h = 8; break;
                case Kind::levels: w = s.cellW() + 16; h = s.levelRow() * std::min(s.colours, 16); break;
            }
            controls.push_back({item.text, item.kind, {x, y, w, h}});
            widest = std::max(widest, w);
            y += h + gy;
        }
        x += widest + gx;
        deepest = std::max(deepest, y);
    }
    Placed p;
    p.window.w = std::max(x + gx, titleW);
    p.window.h = deepest + gy;
    p.window.x = (s.w - p.window.w) / 2;
    p.window.y = (s.h - p.window.h) / 2;
    for (const Local& c : controls)
        if (!c.name.empty()) {
            p.at[c.name] = {p.window.x + c.r.x, p.window.y + c.r.y, c.r.w, c.r.h};
            p.kinds[c.name] = c.kind;
        }
    p.titles = description.titles;
    return p;
}

// The windows as the General Set Up describes them.
inline WindowDescription menu_window() {
    return {{"General Set Up"}, {{list(7, 22)}, {push("Okay"), push("Exit")}}};
}
inline WindowDescription output_window() {
    return {{"Output Options", ""},
            {{label("        Output Format"), list(9, 25, true), label(), toggle("Send output to printer"),
              toggle("Send output to disk file"), label(), toggle("Scale to fit on page")},
             {push("Okay"), push("Cancel")}}};
}
inline WindowDescription printer_window() {
    return {{"Printer Options"},
            {{list(7, 4), label(), label("Serial"), label("Handshaking:"), label("(COM only)"), label(), toggle("Both"),
              toggle("DTR"), toggle("XON/XOFF"), toggle("None")},
             {label(), push("Okay"), push("Cancel")}}};
}
inline WindowDescription stereogram_window() {
    return {{"Tessarix Options", ""},
            {{label("Interocular"), label("Distance"), list(3, 3), label(), toggle("Multicolor"), toggle("Monochrome"),
              label(), toggle("Show fusion dots")},
             {label(), label(), push("Okay"), push("Cancel")}}};
}
inline WindowDescription program_window() {
    return {{"Program Options", ""},
            {{label("     Video Mode"), list(6, 19), label(), toggle("Use Mouse if Present"), toggle("Enable Sound")},
             {push("Okay"), push("Cancel")}}};
}
inline WindowDescription colour_map_window() {
    return {{"Color Map Options", ""},
            {{label("Highest "), levels(), label("Lowest")},
             {label(" Quantum Size:"), toggle("1"), toggle("2"), toggle("4"), toggle("8"), label(),
              toggle("Relative Levels"), toggle("Absolute Levels"), label(), label("\x18\x19: Select Color"),
              label("\x1b\x1a: Change Color"), label("Tab: Select Button")},
             {push("Okay"), push("Cancel"), push("Defaults"), push("Sort")}}};
}

// The cell of display row `row` of the level column.
inline Rect level_cell(const Placed& p, const Screen& s, int row) {
    const Rect& column = p["levels"];
    return {column.x + 8, column.y + row * s.levelRow(), s.cellW(), s.levelRow()};
}

// The dot of a toggle button: the centre of its circle.
inline std::pair<int, int> toggle_centre(const Rect& r, const Screen& s) { return {r.x + s.sx(14), r.y + s.sy(14)}; }

// ----- the settings file -------------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The checksum: the 16-bit sum of all 90 bytes with the checksum field counted as 0.
inline void seal(Bytes& b) {
    put16(b, 46, 0);
    unsigned sum = 0;
    for (uint8_t v : b) sum += v;
    put16(b, 46, sum & 0xFFFF);
}

// Field offsets of the file.
constexpr std::size_t at_levels = 48, at_quantum = 64, at_relative = 66, at_mouse = 68, at_mode = 70, at_format = 72,
                      at_scale = 74, at_dots = 76, at_printer = 78, at_port = 80, at_handshake = 82,
                      at_interocular = 84, at_monochrome = 86, at_sound = 88;

// The defaults of a VGA machine (640 x 480, 16 colours), sealed.
inline Bytes vga_defaults() {
    Bytes b(90, 0);
    const char header[] = "Tessarix Workshop configuration file.\r\n\x1a";
    std::memcpy(b.data(), header, sizeof header - 1);
    put16(b, 42, 116);
    put16(b, 44, 90);
    for (std::size_t i = 0; i < 16; ++i) b[at_levels + i] = static_cast<uint8_t>(i);
    put16(b, at_quantum, 0);
    put16(b, at_relative, 1);
    put16(b, at_mouse, 1);
    put16(b, at_mode, 5);
    put16(b, at_format, 11);
    put16(b, at_scale, 1);
    put16(b, at_dots, 1);
    put16(b, at_printer, 1);
    put16(b, at_port, 0);
    put16(b, at_handshake, 3);
    put16(b, at_interocular, 1);
    put16(b, at_monochrome, 0);
    put16(b, at_sound, 1);
    seal(b);
    return b;
}

// ----- the program run ---------------------------------------------------------------------

// From the program's start to the General Set Up menu: help text 6 closed, row 4 of the
// main menu, help text 3 closed.
const std::string to_set_up = "key Esc\nkey Down x4\nkey Enter\nkey Esc\n";
// From the main menu (row 4 still selected) to the end, without the order form.
const std::string quit_program = "key End\nkey Enter\nkey 'n'\n";

struct SetUpRun {
    TempDir dir;
    ProgramRun result;
    // Ports: LPT1 and COM1 as files of the folder unless `ports` is false.
    void start(const std::string& script, bool ports = true, std::map<std::string, std::string> env = {},
               const std::optional<Bytes>& settingsFile = std::nullopt) {
        namespace fs = std::filesystem;
        copy_program_to(dir.file("QMX_DEMO.EXE"));
        if (settingsFile) dir.write("QMX_DEMO.CFG", std::string(settingsFile->begin(), settingsFile->end()));
        dir.write("script.txt", program_script(script));
        env["QMX_INPUT"] = dir.file("script.txt");
        env["QMX_SNAPSHOTS"] = dir.path();
        for (const char* port : {"QMX_LPT1", "QMX_LPT2", "QMX_LPT3", "QMX_COM1", "QMX_COM2", "QMX_COM3", "QMX_COM4"})
            if (!env.count(port)) env[port] = "";
        if (ports) {
            env["QMX_LPT1"] = dir.file("lpt1.out");
            env["QMX_COM1"] = dir.file("com1.out");
        }
        const std::vector<std::string> program = {dir.file("QMX_DEMO.EXE")};
        result = run_program(file_size_limit ? under_file_size_limit(*file_size_limit, program) : program, env, dir.path());
    }
    std::optional<int> file_size_limit;  // in blocks of 512 bytes, as "ulimit -f"
    bool has_file(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    Bytes settings() const {
        if (!has_file("QMX_DEMO.CFG")) return {};
        std::string s = dir.read("QMX_DEMO.CFG");
        return Bytes(s.begin(), s.end());
    }
    PngImage snap(const std::string& name) const {
        std::optional<PngImage> image = read_png(dir.file(name));
        EXPECT_TRUE(image.has_value()) << name;
        return image.value_or(PngImage{});
    }
};

// ----- text on snapshots --------------------------------------------------------------------

// Whether `text` stands, in the 8 x 8 font, with its top left corner at (x0, y0): one
// colour on the glyphs' pixels, another on the rest of their cells.
inline bool text_at(const PngImage& image, const std::string& text, int x0, int y0, uint32_t* paperOut = nullptr,
                    uint32_t* inkOut = nullptr) {
    if (x0 < 0 || y0 < 0 || x0 + 8 * static_cast<int>(text.size()) > image.width || y0 + 8 > image.height) return false;
    std::optional<uint32_t> ink, paper;
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                const uint32_t p = image.at(x0 + 8 * static_cast<int>(i) + b, y0 + r);
                const bool set = font8x8[static_cast<unsigned char>(text[i])][r] & (0x80 >> b);
                std::optional<uint32_t>& want = set ? ink : paper;
                if (!want) {
                    // Ink and paper must differ.
                    const std::optional<uint32_t>& other = set ? paper : ink;
                    if (other && *other == p) return false;
                    want = p;
                } else if (*want != p) {
                    return false;
                }
            }
    if (ink && paper && *ink == *paper) return false;
    if (paperOut && paper) *paperOut = *paper;
    if (inkOut && ink) *inkOut = *ink;
    return true;
}

// The text somewhere inside the rectangle (the whole picture when none is given).
inline bool shows(const PngImage& image, const std::string& text, std::optional<Rect> within = std::nullopt) {
    const Rect r = within.value_or(Rect{0, 0, image.width, image.height});
    for (int y = r.y; y + 8 <= r.y + r.h; ++y)
        for (int x = r.x; x + 8 * static_cast<int>(text.size()) <= r.x + r.w; ++x)
            if (text_at(image, text, x, y)) return true;
    return false;
}

// Exactly this number in the cell: the text with a column of paper on each side of it,
// so that "8" does not pass for "-8" or "48".
inline bool cell_shows(const PngImage& image, const Rect& cell, const std::string& text) {
    const int n = static_cast<int>(text.size());
    for (int y = cell.y; y + 8 <= cell.y + cell.h; ++y)
        for (int x = cell.x + 1; x + 8 * n + 1 <= cell.x + cell.w; ++x) {
            uint32_t paper = 0;
            if (!text_at(image, text, x, y, &paper)) continue;
            bool margins = true;
            for (int r = 0; r < 8; ++r) margins = margins && image.at(x - 1, y + r) == paper && image.at(x + 8 * n, y + r) == paper;
            if (margins) return true;
        }
    return false;
}

// The colour at the dot of a toggle button.
inline uint32_t dot_colour(const PngImage& image, const Placed& p, const Screen& s, const std::string& name) {
    const auto [x, y] = toggle_centre(p[name], s);
    return image.at(x, y);
}

// Whether the text stands with its top left corner within a pixel or two of (x, y); the
// graphics layer's rounding of centred text is its own.
inline bool text_near(const PngImage& image, const std::string& text, int x, int y) {
    for (int dy = -2; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (text_at(image, text, x + dx, y + dy)) return true;
    return false;
}

// Every title and every labelled control of the window where the drawing rules put its
// text, and nothing of other windows around it: the screen beyond the window is black.
inline void expect_drawn_in_place(const PngImage& image, const Placed& p, const Screen& s, const std::string& what) {
    ASSERT_EQ(image.width, s.w) << what;
    ASSERT_EQ(image.height, s.h) << what;
    const int gy = s.sy(16);
    for (std::size_t i = 0; i < p.titles.size(); ++i) {
        const std::string& t = p.titles[i];
        if (t.empty()) continue;
        const int centreY = p.window.y + gy + 4 + static_cast<int>(i) * (8 + gy);
        EXPECT_TRUE(text_near(image, t, p.window.x + p.window.w / 2 - text_w(t) / 2, centreY - 4)) << what << ": title " << t;
    }
    for (const auto& [name, r] : p.at) {
        const Kind kind = p.kinds.at(name);
        int x = r.x, centreY = r.y + r.h / 2;
        if (kind == Kind::push) x = r.x + 8;
        if (kind == Kind::toggle) {
            x = r.x + 3 * s.sx(14);
            centreY = r.y + s.sy(14);
        }
        if (kind == Kind::levels) continue;
        if (kind == Kind::list) {
            // The frame where the list's size puts it, white just beyond its right edge.
            const uint32_t frame = image.at(r.x, r.cy()), paper = image.at(p.window.x + 1, p.window.y + 1);
            EXPECT_NE(frame, paper) << what << ": left edge of the list";
            EXPECT_EQ(image.at(r.x + r.w - 1, r.cy()), frame) << what << ": right edge of the list";
            EXPECT_EQ(image.at(r.cx(), r.y + r.h - 1), frame) << what << ": bottom edge of the list";
            EXPECT_EQ(image.at(r.x + r.w, r.cy()), paper) << what << ": beside the list";
            EXPECT_EQ(image.at(r.cx(), r.y + r.h), paper) << what << ": below the list";
            continue;
        }
        EXPECT_TRUE(text_near(image, name, x, centreY - 4)) << what << ": " << name;
    }
    int outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool in = x >= p.window.x && x < p.window.x + p.window.w && y >= p.window.y && y < p.window.y + p.window.h;
            if (!in && image.at(x, y) != 0) ++outside;
        }
    EXPECT_EQ(outside, 0) << what << ": pixels lit beyond the window";
}

// The text of the list row `row`, where rows are drawn: one character in from the left.
inline bool row_shows(const PngImage& image, const Placed& p, const Screen& s, int row, const std::string& text) {
    const Rect& list = p["list"];
    const int rowH = s.listRow();
    return text_near(image, text, list.x + 8, list.y + row * rowH + rowH / 2 - 4);
}

}  // namespace set_up_test
