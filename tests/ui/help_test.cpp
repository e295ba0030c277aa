// The help text window: the word wrap on its own, then the window on the headless
// virtual PC with the shipped texts in every mode and with texts made for the test.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resource_layout.h"
#include "tests/ui/dialog_support.h"
#include "ui/help.h"
#include "platform/little_endian.h"
#include "tests/ui/help_titles.h"

namespace {

using namespace dialog_test;

// ----- the wrap ------------------------------------------------------------------------

std::vector<std::string> wrap(const std::string& text, int charsPerLine) {
    std::vector<std::string> lines;
    std::vector<char> line(static_cast<std::size_t>(charsPerLine));
    for (const char* p = text.c_str(); p && lines.size() < 100;) {
        p = help_wrap_line(p, charsPerLine, line.data());
        lines.emplace_back(line.data());
    }
    return lines;
}

TEST(HelpWrap, FollowsTheLineRules) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"words fill a line shorter than the width", "aa bb cc dd", 9, {"aa bb cc", "dd"}},
        {"runs of spaces are one", "aa     bb", 9, {"aa bb"}},
        {"an empty line between two line feeds", "aa\n\nbb\n", 9, {"aa", "", "bb"}},
        {"a line full before its line feed is followed by an empty line", "aaaa bbb\ncc\n", 9, {"aaaa bbb", "", "cc"}},
        {"a final line feed ends the text", "aa\n", 9, {"aa"}},
        {"control bytes are spaces", "aa\tbb\rcc\x01" "dd", 20, {"aa bb cc dd"}},
        {"a word longer than a line is broken", "abcdefghijkl mn", 5, {"abcd", "efgh", "ijkl", "mn"}},
        {"an empty text is one empty line", "", 9, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.name;
}

// ----- the window ----------------------------------------------------------------------

// The help window's strip of buttons: the last scale_y(16) + 16 rows of the window.
bool strip_shows(const PngImage& image, const std::string& out, int screenHeight, const std::string& label,
                 std::size_t nth = 0) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::sscanf(value_of(out, "rect", nth).c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2);
    const int strip = (16 * screenHeight + 480) / 960 + 16;
    std::optional<Spot> at = find_text(image, label);
    // Labels of the help text itself may say "Page Down" too: look in the strip only.
    for (PngImage part = image; at; ) {
        if (at->y >= y2 - strip && at->y < y2) return true;
        for (int x = 0; x < part.width; ++x)
            for (int y = 0; y <= at->y; ++y) part.rgb[static_cast<std::size_t>(y) * part.width + x] = 0x123456;
        at = find_text(part, label);
    }
    return false;
}


struct ModeCase {
    const char* adapter;
    int mode;
    int height;
};
// adapter, video mode, screen height
const ModeCase modes[] = {{"cga", 0, 200}, {"cga", 1, 200}, {"ega64", 3, 350},
                          {"ega", 4, 350}, {"vga", 5, 480}, {"hercules", 6, 348}};

// Every text pages to its end and back in every mode and size, giving back its memory;
// the pages themselves are photographed in the narrowest window (70 % of 320 x 200) and
// the widest (the whole 720 x 348 screen).
TEST(HelpWindow, EveryTextPagesToItsEndAndBackInEveryMode) {
    for (const auto& m : modes)
        for (int percent : {100, 70}) {
            const bool photographed = (m.mode == 0 && percent == 70) || (m.mode == 6 && percent == 100);
            Drive drive;
            std::vector<std::string> commands = {"mode", std::to_string(m.mode)};
            std::string script;
            for (int n = 0; n < 13; ++n) {
                const std::string k = std::to_string(n);
                commands.insert(commands.end(), {";", "help", k, std::to_string(percent)});
                if (photographed)
                    script += "snap open" + k + ".png\nkey PgDn x20\nsnap last" + k + ".png\nkey PgUp x20\nsnap first" +
                              k + ".png\nkey Esc\n";
                else
                    script += "key PgDn x20\nkey PgUp x20\nkey Esc\n";
            }
            ProgramRun run = run_dialogs(drive, commands, script, {{"QMX_ADAPTER", m.adapter}});
            const std::string where = std::string(m.adapter) + " mode " + std::to_string(m.mode) + " at " +
                                      std::to_string(percent) + "%";
            ASSERT_EQ(run.exit_code, 0) << where << "\n" << run.out << run.err;
            EXPECT_EQ(run.out.find("memory changed"), std::string::npos) << where;
            for (int n = 0; n < 13; ++n) {
                const std::size_t i = static_cast<std::size_t>(n);
                EXPECT_EQ(value_of(run.out, "shown", i), "1 result 27") << where << " text " << n;
                if (!photographed) continue;
                const std::string k = std::to_string(n);
                PngImage open = snapshot(drive, "open" + k + ".png");
                PngImage last = snapshot(drive, "last" + k + ".png");
                PngImage first = snapshot(drive, "first" + k + ".png");
                EXPECT_TRUE(first.rgb == open.rgb) << where << " text " << n << ": back on the first page";
                EXPECT_TRUE(strip_shows(last, run.out, m.height, "Okay", i)) << where << " text " << n;
                EXPECT_FALSE(strip_shows(last, run.out, m.height, "Page Down", i)) << where << " text " << n;
                EXPECT_FALSE(strip_shows(open, run.out, m.height, "Page Up", i)) << where << " text " << n;
                // Only the 26-character lines of 70 % of 320 x 200 wrap the longer titles.
                if (m.mode != 0) {
                    EXPECT_TRUE(shows(open, help_titles[n])) << where << " text " << n;
                }
            }
        }
}

// A copy of the program file whose help texts are replaced; the other resources keep
// their places from the end of the file.
void replace_texts(const std::string& path, const std::map<int, std::string>& replaced) {
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t table = file.size() + static_cast<std::size_t>(static_cast<int64_t>(res::help_table_offset));
    std::vector<std::string> texts(13);
    std::size_t total = 0;
    for (int i = 0; i < 13; ++i)
        total += get_le16(file.data() + table + 2 * i);
    std::size_t at = table - total;
    const std::size_t start = at;
    for (int i = 0; i < 13; ++i) {
        const std::size_t size = get_le16(file.data() + table + 2 * i);
        texts[static_cast<std::size_t>(i)] = file.substr(at, size);
        at += size;
    }
    for (const auto& [n, text] : replaced) texts[static_cast<std::size_t>(n)] = text;
    std::string out = file.substr(0, start);
    std::string sizes;
    for (const auto& t : texts) {
        out += t;
        sizes += static_cast<char>(t.size() & 0xFF);
        sizes += static_cast<char>(t.size() >> 8);
    }
    out += sizes;
    out += file.substr(table + 26, file.size() - 4 - table - 26);
    const uint32_t length = static_cast<uint32_t>(out.size() + 4);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

// 320 x 200 at 100 %: 38 characters a line (37 filled), 13 lines a page.
std::string line_of(int i) { return "Line " + std::to_string(i) + " of the test text"; }

std::string three_pages() {
    std::string text = "Test Text \n\n";
    for (int i = 2; i < 30; ++i) text += line_of(i) + "\n";
    return text;
}

TEST(HelpWindow, LinesStandUnderEachOther) {
    Drive drive;
    // Line 2 fills its 37 characters before its line feed, so line 3 is empty.
    const std::string full(37, 'F');
    replace_texts(drive.file("QMX_DEMO.EXE"),
                  {{0, "Title \n\n" + full + "\nafter\tthe\rempty line\n" + std::string(45, 'W') + "\n"}});
    ProgramRun run = run_dialogs(drive, {"help", "0", "100"}, "snap page.png\nkey Esc\n", {{"QMX_ADAPTER", "cga"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    PngImage image = snapshot(drive, "page.png");
    struct Line {
        int row;
        std::string text;
        int cell;  // where the text starts, in cells from the text's left edge
    };
    // The second part of the broken word is looked for with the blank cell before it.
    const Line lines[] = {{0, "Title ", 0},
                          {2, full, 0},
                          {4, "after the empty line", 0},
                          {5, std::string(37, 'W'), 0},
                          {6, " " + std::string(8, 'W') + " ", -1}};
    std::optional<Spot> title = find_text(image, "Title ");
    ASSERT_TRUE(title.has_value());
    for (const auto& l : lines) {
        std::optional<Spot> at = find_text(image, l.text);
        ASSERT_TRUE(at.has_value()) << l.text;
        EXPECT_EQ(at->x, title->x + 8 * l.cell) << l.text;
        EXPECT_EQ(at->y - title->y, 12 * l.row) << l.text;
    }
}

TEST(HelpWindow, EnterPagesOnAndClosesOnTheLastPage) {
    Drive drive;
    replace_texts(drive.file("QMX_DEMO.EXE"), {{0, three_pages()}, {1, "Short \n\nOne page only.\n"}});
    ProgramRun run = run_dialogs(drive, {"help", "0", "100", ";", "help", "1", "100"},
                                 "snap p0.png\nkey Enter\nsnap p1.png\nkey Enter\nsnap p2.png\nkey Enter\n"
                                 "snap one.png\nkey Enter\n",
                                 {{"QMX_ADAPTER", "cga"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "shown"), "1 result 13");
    EXPECT_EQ(value_of(run.out, "rect"), "0 0 320 200");
    struct Page {
        const char* file;
        std::string first_line;
        bool up, down;
    };
    // Page 0 holds the title, the empty line and lines 2 to 12; then 13 lines a page.
    const Page pages[] = {{"p0.png", "Test Text ", false, true},
                          {"p1.png", line_of(13), true, true},
                          {"p2.png", line_of(26), true, false}};
    for (const auto& p : pages) {
        PngImage image = snapshot(drive, p.file);
        EXPECT_TRUE(shows(image, p.first_line)) << p.file;
        EXPECT_TRUE(strip_shows(image, run.out, 200, "Okay")) << p.file;
        EXPECT_EQ(strip_shows(image, run.out, 200, "Page Up"), p.up) << p.file;
        EXPECT_EQ(strip_shows(image, run.out, 200, "Page Down"), p.down) << p.file;
    }
    PngImage one = snapshot(drive, "one.png");
    EXPECT_TRUE(strip_shows(one, run.out, 200, "Okay", 1));
    EXPECT_FALSE(strip_shows(one, run.out, 200, "Page Up", 1));
    EXPECT_FALSE(strip_shows(one, run.out, 200, "Page Down", 1));
}

TEST(HelpWindow, ButtonsAnswerClicks) {
    Drive drive;
    replace_texts(drive.file("QMX_DEMO.EXE"), {{0, three_pages()}});
    // 320 x 200: "Page Up" at x 52, "Okay" at 128, "Page Down" at 180, all at y 181.
    ProgramRun run = run_dialogs(drive, {"help", "0", "100"},
                                 "click 60 189\nclick 190 189\nsnap p1.png\nclick 60 189\nsnap p0.png\n"
                                 "click 190 189\nclick 190 189\nclick 140 189\n",
                                 {{"QMX_ADAPTER", "cga"}, {"QMX_MOUSE", "2"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "shown"), "1 result 13");
    EXPECT_TRUE(shows(snapshot(drive, "p1.png"), line_of(13)));
    EXPECT_TRUE(shows(snapshot(drive, "p0.png"), "Test Text "));
}

// A click counts on the button's own pixels only: "Page Down" (9 characters and 16
// pixels, 88 wide; 16 high) covers x 180 to 267 and y 181 to 196.
TEST(HelpWindow, AClickCountsFromTheFirstPixelOfAButton) {
    Drive drive;
    replace_texts(drive.file("QMX_DEMO.EXE"), {{0, three_pages()}});
    ProgramRun run = run_dialogs(drive, {"help", "0", "100"},
                                 "click 179 185\nsnap gap.png\nclick 185 180\nsnap above.png\n"
                                 "click 268 185\nsnap right.png\nclick 185 197\nsnap below.png\n"
                                 "click 180 181\nsnap corner.png\nkey Esc\n",
                                 {{"QMX_ADAPTER", "cga"}, {"QMX_MOUSE", "2"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* still : {"gap.png", "above.png", "right.png", "below.png"}) {
        EXPECT_TRUE(shows(snapshot(drive, still), "Test Text ")) << still;
        EXPECT_FALSE(shows(snapshot(drive, still), line_of(13))) << still;
    }
    EXPECT_TRUE(shows(snapshot(drive, "corner.png"), line_of(13)));
}

// A double click is two presses: the first pages, the second is not a click and does
// nothing, so "Page Down" moves one page and "Page Up" comes back one.
TEST(HelpWindow, ADoubleClickOnAButtonActsOnce) {
    Drive drive;
    replace_texts(drive.file("QMX_DEMO.EXE"), {{0, three_pages()}});
    ProgramRun run = run_dialogs(drive, {"help", "0", "100"},
                                 "mouse 190 189\ndclick\nsnap p1.png\nclick\nsnap p2.png\n"
                                 "mouse 60 189\ndclick\nsnap back.png\nkey Esc\n",
                                 {{"QMX_ADAPTER", "cga"}, {"QMX_MOUSE", "2"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(shows(snapshot(drive, "p1.png"), line_of(13)));
    EXPECT_TRUE(shows(snapshot(drive, "p2.png"), line_of(26)));
    EXPECT_TRUE(shows(snapshot(drive, "back.png"), line_of(13)));
}

TEST(HelpWindow, EscClosesFromAnyPage) {
    Drive drive;
    replace_texts(drive.file("QMX_DEMO.EXE"), {{0, three_pages()}});
    ProgramRun run = run_dialogs(drive, {"help", "0", "70"},
                                 "snap first.png\nkey PgDn\nsnap pgdn.png\nkey Down\nsnap down.png\nkey Up\n"
                                 "snap up.png\nkey PgUp\nsnap pgup.png\nkey Esc\n",
                                 {{"QMX_ADAPTER", "cga"}});
    EXPECT_EQ(value_of(run.out, "shown"), "1 result 27");
    // Down and Up page as Page Down and Page Up do: three different pages, and back.
    const auto page = [&](const char* name) { return snapshot(drive, name).rgb; };
    EXPECT_NE(page("pgdn.png"), page("first.png"));
    EXPECT_NE(page("down.png"), page("pgdn.png"));
    EXPECT_NE(page("down.png"), page("first.png"));
    EXPECT_EQ(page("up.png"), page("pgdn.png"));
    EXPECT_EQ(page("pgup.png"), page("first.png"));
    // 70 % of 320 x 200, centred.
    EXPECT_EQ(value_of(run.out, "rect"), "48 30 272 170");
}

TEST(HelpWindow, TooManyPagesAndBadNumbersAreInternalErrors) {
    Drive drive;
    // 26 characters a line and 8 lines a page at 70 % of 320 x 200: 200 lines are 25 pages.
    std::string text = "Long \n\n";
    for (int i = 0; i < 200; ++i) text += "x\n";
    replace_texts(drive.file("QMX_DEMO.EXE"), {{0, text}});
    ProgramRun pages = run_dialogs(drive, {"help", "0", "70"}, "key PgDn x19\n", {{"QMX_ADAPTER", "cga"}});
    EXPECT_EQ(pages.exit_code, 1);
    EXPECT_NE(pages.out.find("Internal Error: textwdw line 238\n"), std::string::npos) << pages.out;

    ProgramRun number = run_dialogs(drive, {"help", "13", "100"}, "");
    EXPECT_EQ(number.exit_code, 1);
    EXPECT_NE(number.out.find("Internal Error: textwdw line 385\n"), std::string::npos) << number.out;
}

// The program's own ways to the texts: text 6 at start-up, then the main menu's rows 1
// to 3 with texts 0, 1 and 2.
TEST(HelpWindow, StartUpAndTheMainMenuShowTheirTexts) {
    Drive drive;
    drive.dir.write("script.txt", program_script(
                    "snap t6.png\nkey Esc\nkey Down\nkey Enter\nsnap t0.png\nkey Esc\nkey Down\nkey Enter\n"
                    "snap t1.png\nkey Esc\nkey Down\nkey Enter\nsnap t2.png\nkey Esc\nkey End\nkey Enter\nkey 'n'\n"));
    ProgramRun run = run_program({drive.file("QMX_DEMO.EXE")},
                                 {{"QMX_INPUT", drive.file("script.txt")}, {"QMX_SNAPSHOTS", drive.dir.path()},
                                  {"QMX_MOUSE", "none"}},
                                 drive.dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    for (int n : {6, 0, 1, 2})
        EXPECT_TRUE(shows(snapshot(drive, "t" + std::to_string(n) + ".png"), help_titles[n])) << "text " << n;
}

TEST(HelpWindow, ATextThatCannotBeLoadedShowsNothing) {
    Drive drive;
    ProgramRun run = run_dialogs(drive, {"fill", "100", ";", "help", "2", "100"}, "");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "shown"), "0 result 0");
    EXPECT_EQ(value_of(run.out, "rect"), "320 240 320 240");
}

}  // namespace
