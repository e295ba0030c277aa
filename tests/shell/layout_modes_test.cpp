// The main menu, the About box and a question box in each of the six video modes that
// some adapter offers: the window stands centred at the size the layout rules give,
// and its text is drawn where they put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "tests/support/console_font.h"
#include "setup/config_file.h"
#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_rects.h"

namespace {

namespace fs = std::filesystem;

// The toolkit's layout rules (tests/support/window_rects.h), for the three windows
// checked here.
using window_rects::centred;
using window_rects::columnHeight;
using window_rects::Layout;
using window_rects::Rect;

// The list is 28 characters of 8 pixels wide and twelve rows high: 224 x 144 where a row is 12
// pixels. The last two arguments stand for the one title line and its width; the other two windows
// have no title and pass 0 for both.
Rect menuRect(const Layout& l) {
    int list = columnHeight(l, {12 * l.rowH()});
    int buttons = columnHeight(l, {16, 16});
    return centred(l, {{8 * 28, list}, {Layout::button("Okay"), buttons}}, 1, Layout::label("Main Menu"));
}

Rect aboutRect(const Layout& l, const std::string& adapterName) {
    int widest = std::max(27, 21 + static_cast<int>(adapterName.size())) * 8;
    int labels = columnHeight(l, std::vector<int>(15, 8));
    int right = columnHeight(l, {8, 8, 8, 8, 8, 16});
    return centred(l, {{widest, labels}, {Layout::button("Okay"), right}}, 0, 0);
}

// The two spaces that end the longest label count towards its width, so dropping them here would
// move the expected window.
Rect questionRect(const Layout& l) {
    int labels = columnHeight(l, {8, 8, 8, 8});
    int buttons = columnHeight(l, {16, 16, 16});
    return centred(l, {{Layout::label("Tessarix Workshop?  "), labels}, {Layout::button("Cancel"), buttons}}, 0, 0);
}

// Checks the outline (colour 0) and the white fill along the middle of each edge.
void expectWindowAt(const PngImage& png, const Rect& r, const std::string& what) {
    const uint32_t black = 0x000000;
    // White is read from just inside the top left corner instead of being fixed; the other fill
    // checks then compare with this one pixel, which must only differ from black.
    uint32_t white = png.at(r.x + 1, r.y + 1);
    EXPECT_NE(white, black) << what;
    int mx = r.x + r.w / 2, my = r.y + r.h / 2;
    EXPECT_EQ(png.at(r.x, my), black) << what << ": left outline";
    EXPECT_EQ(png.at(r.x + 1, my), white) << what << ": left fill";
    EXPECT_EQ(png.at(r.x + r.w - 1, my), black) << what << ": right outline";
    EXPECT_EQ(png.at(r.x + r.w - 2, my), white) << what << ": right fill";
    EXPECT_EQ(png.at(mx, r.y), black) << what << ": top outline";
    EXPECT_EQ(png.at(mx, r.y + 1), white) << what << ": top fill";
    EXPECT_EQ(png.at(mx, r.y + r.h - 1), black) << what << ": bottom outline";
    EXPECT_EQ(png.at(mx, r.y + r.h - 2), white) << what << ": bottom fill";
    // A window that touches the screen's side has no pixel beyond it to read. Elsewhere that
    // neighbour must be black, so no other window may show beside this one.
    if (r.x > 0) {
        EXPECT_EQ(png.at(r.x - 1, my), black) << what << ": outside";
    }
    if (r.x + r.w < png.width) {
        EXPECT_EQ(png.at(r.x + r.w, my), black) << what << ": outside";
    }
}

// Text in the 8 x 8 font: black glyph pixels on the window's white.
void expectText(const PngImage& png, int left, int top, const std::string& text, const std::string& what) {
    // 0 means that no background colour is known yet; the first background pixel that is not black
    // sets it.
    uint32_t white = 0;
    int mismatches = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ConsoleGlyph& glyph = console_glyph(text[i]);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                uint32_t pixel = png.at(left + 8 * static_cast<int>(i) + col, top + row);
                // The top bit of a glyph row is its leftmost pixel: column 0 tests 0x80, column 7
                // tests 0x01.
                bool ink = glyph[row] & (0x80 >> col);
                if (!ink && !white) white = pixel;
                // Ink must be exactly black and the rest must match the background. Counting gives
                // one failure for a whole text instead of one for each pixel.
                if (ink ? pixel != 0 : pixel != white) ++mismatches;
            }
    }
    EXPECT_EQ(mismatches, 0) << what << ": \"" << text << "\"";
}

struct Mode {
    const char* adapter;
    int videoMode;  // -1: the adapter's default mode
    int W, H;
    const char* name;
};

// The name must be the exact text the About box shows, because it gives both the expected width
// and the adapter line.
const Mode modes[] = {
    {"cga", -1, 320, 200, "CGA"},          {"cga", 1, 640, 200, "CGA"},
    {"ega64", -1, 640, 350, "EGA (64K)"},  {"ega", -1, 640, 350, "EGA"},
    {"vga", -1, 640, 480, "VGA"},          {"hercules", -1, 720, 348, "Hercules"},
};

TEST(LayoutInEveryMode, MenuAboutAndQuestionAreCentredWithTheirText) {
    for (const Mode& m : modes) {
        SCOPED_TRACE(std::string(m.adapter) + " " + std::to_string(m.W) + "x" + std::to_string(m.H));
        // A new directory for each mode keeps the settings file and snapshots of one run out of
        // the next.
        TempDir dir;
        copy_program_to(dir.file("QMX_DEMO.EXE"));
        if (m.videoMode >= 0) {
            // A settings file that asks for another mode of the adapter.
            write_settings_file(dir, settings_for_mode(m.videoMode, 3));
        }
        // The first Esc closes the opening help text. Enter runs row 0, the About box; Esc closes
        // it and the next Esc asks the question. Enter then accepts, and 'n' declines the order
        // form, so the program ends normally with code 0.
        dir.write("script.txt",
                  program_script("key Esc\nsnap menu.png\nkey Enter\nsnap about.png\nkey Esc\nkey Esc\nsnap question.png\n"
                                 "key Enter\nkey 'n'\n"));
        ProgramRun run = run_program({dir.file("QMX_DEMO.EXE")},
                                     {{"QMX_ADAPTER", m.adapter}, {"QMX_MOUSE", "none"},
                                      {"QMX_INPUT", dir.file("script.txt")}, {"QMX_SNAPSHOTS", dir.path()}},
                                     dir.path());
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        Layout l{m.W, m.H};

        auto menu = read_png(dir.file("menu.png"));
        ASSERT_TRUE(menu);
        // The size comes first, since the positions below are worked out for a screen of W x H.
        ASSERT_EQ(menu->width, m.W);
        ASSERT_EQ(menu->height, m.H);
        Rect r = menuRect(l);
        expectWindowAt(*menu, r, "main menu");
        // The title is centred: nine characters make 72 pixels, so it starts 36 left of the
        // middle.
        expectText(*menu, r.x + r.w / 2 - 36, r.y + l.gy(), "Main Menu", "menu title");

        auto about = read_png(dir.file("about.png"));
        ASSERT_TRUE(about);
        r = aboutRect(l, m.name);
        expectWindowAt(*about, r, "about box");
        expectText(*about, r.x + l.gx(), r.y + l.gy(), "   Tessarix Workshop v1.16 ", "about first line");
        // Labels follow each other at 8 pixels plus the gap, and 14 steps down is the last of the
        // fifteen.
        expectText(*about, r.x + l.gx(), r.y + l.gy() + 14 * (8 + l.gy()), std::string("      Video Adapter: ") + m.name,
                   "about adapter line");

        auto question = read_png(dir.file("question.png"));
        ASSERT_TRUE(question);
        r = questionRect(l);
        expectWindowAt(*question, r, "question box");
        expectText(*question, r.x + l.gx(), r.y + l.gy() + (8 + l.gy()), "Exit", "question line 2");
        expectText(*question, r.x + l.gx(), r.y + l.gy() + 2 * (8 + l.gy()), "Tessarix Workshop?  ", "question line 3");
    }
}

}  // namespace
