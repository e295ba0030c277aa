// The main menu driven by scripts, as a user walks it: keys, clicks, the question on
// Esc, the About box, the ways out and the order form.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string orderQuestion = "Would you like to generate an order form (Y/N)?\n";
const std::string formTitle = "| Order form for Tessarix Workshop (PC version)";

// The layout of the main menu on a 640 x 480 screen, from the toolkit's rules: margins
// of 8 pixels, a 224 x 144 list of 12-pixel rows under one title line, two 48 x 16
// buttons; the 304 x 184 window is centred at (168, 148).
constexpr int menu_x = 168, menuY = 148;
constexpr int row_x = menu_x + 8 + 20, firstRowY = menuY + 24 + 6, rowHeight = 12;
constexpr int quit_button_x = menu_x + 240 + 24, quitButtonY = menuY + 48 + 8;

struct MenuRun {
    TempDir dir;
    ProgramRun result;
    explicit MenuRun(const std::string& script, std::map<std::string, std::string> env = {}) {
        copy_program_to(dir.file("QMX_DEMO.EXE"));
        dir.write("script.txt", program_script(script));
        env["QMX_INPUT"] = dir.file("script.txt");
        env["QMX_SNAPSHOTS"] = dir.path();
        result = run_program({dir.file("QMX_DEMO.EXE")}, env, dir.path());
    }
};

std::string rowClick(int row) {
    return "click " + std::to_string(row_x) + " " + std::to_string(firstRowY + row * rowHeight) + "\n";
}

struct Case {
    const char* name;
    std::string script;  // after help text 6 was closed
    bool formPrinted;
};

TEST(MainMenu, WaysOut) {
    const std::string closeHelp = "key Esc\n";
    const Case cases[] = {
        {"quit row by keys", "key End\nkey Enter\nkey 'y'\n", true},
        {"quit row, no form", "key Down x11\nkey Enter\nkey 'x'\n", false},
        {"quit row by double click", rowClick(11) + "dclick\nkey 'Y'\n", true},
        {"quit button by click", "click " + std::to_string(quit_button_x) + " " + std::to_string(quitButtonY) + "\nkey 'y'\n", true},
        // Tab goes from "Okay" to "Quit".
        {"quit button by Tab", "key Tab\nkey Enter\nkey 'y'\n", true},
        {"esc, then yes", "key Esc\nkey Enter\nkey 'n'\n", false},
        // No keeps the row: Enter then runs Quit, not the About box of row 0.
        {"esc, no, same row", "key End\nkey Esc\nkey Tab\nkey Enter\nkey Enter\nkey 'y'\n", true},
        {"esc, cancel, same row", "key End\nkey Esc\nkey Esc\nkey Enter\nkey 'y'\n", true},
    };
    for (const auto& c : cases) {
        MenuRun run(closeHelp + c.script);
        EXPECT_EQ(run.result.exit_code, 0) << c.name << "\n" << run.result.err;
        EXPECT_NE(run.result.out.find(orderQuestion), std::string::npos) << c.name;
        EXPECT_EQ(run.result.out.find(formTitle) != std::string::npos, c.formPrinted) << c.name;
    }
}

// A printer command that never ends does not hold the program after Quit: its input is
// closed and it is left running on its own.
TEST(MainMenu, QuitEndsAtOnceBesideAPrintCommandThatNeverEnds) {
    TempDir notes;
    const std::string command = "|exec >/dev/null 2>&1; echo $$ > '" + notes.file("pid") + "'; exec sleep 100";
    const auto start = std::chrono::steady_clock::now();
    MenuRun run("key Esc\nkey End\nkey Enter\nkey 'n'\n", {{"QMX_LPT1", command}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    std::string noted = notes.read("pid");
    for (int i = 0; i < 2000 && (noted.empty() || noted.back() != '\n'); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        noted = notes.read("pid");
    }
    const pid_t pid = static_cast<pid_t>(std::atoi(noted.c_str()));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the command was ended";
    ::kill(pid, SIGKILL);
}

TEST(MainMenu, OrderFormIsFramed) {
    MenuRun run("key Esc\nkey End\nkey Enter\nkey 'y'\n");
    const std::string& out = run.result.out;
    std::size_t start = out.find("\n" + std::string(68, '-') + "\n");
    ASSERT_NE(start, std::string::npos) << out;
    std::size_t end = out.find(std::string(68, '-') + "\n\n", start + 70);
    ASSERT_NE(end, std::string::npos);
    std::string inner = out.substr(start + 70, end - start - 70);
    int lines = 0;
    for (std::size_t at = 0; at < inner.size(); ++lines) {
        std::size_t nl = inner.find('\n', at);
        std::string line = inner.substr(at, nl - at);
        EXPECT_EQ(line.size(), 68u) << line;
        EXPECT_EQ(line.substr(0, 2), "| ") << line;
        EXPECT_EQ(line.back(), '|') << line;
        at = nl + 1;
    }
    EXPECT_GE(lines, 10);
    for (const char* field : {"| Name:      ", "| Address:   ", "| City:      ", "| Telephone: (_____)"})
        EXPECT_NE(inner.find(field), std::string::npos) << field;
    EXPECT_NE(out.find("(Press the Print Screen key to print this order form)\n"), std::string::npos);
}

TEST(MainMenu, RowsRunTheirActionsAndStaySelected) {
    // Enter runs row 0 (the About box); after it the row is still selected. A click on row
    // 1 selects it without running it; Enter runs it (help text 0); it stays selected.
    // The pointer moves off the rows before each snapshot, so that it hides no text.
    MenuRun run("key Esc\nkey Enter\nsnap about.png\nkey Esc\nsnap after0.png\n" + rowClick(1) +
                "mouse 10 10\nsnap clicked.png\nkey Enter\nsnap help0.png\nkey Esc\nsnap after1.png\nkey End\nkey Enter\nkey 'n'\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    auto snap = [&](const char* name) { return read_png(run.dir.file(name)).value_or(PngImage{}); };
    const std::string about = "About this Demo Program...", intro = "Intro to Tessarix Workshop";
    const std::string helpBody = "A Tessarix is a picture";
    EXPECT_TRUE(screen_text::shows(snap("about.png"), "Memory Used: "));
    EXPECT_TRUE(screen_text::row_selected(snap("after0.png"), about, intro));
    EXPECT_FALSE(screen_text::shows(snap("after0.png"), "Video Adapter: "));  // the box is gone
    const PngImage clicked = snap("clicked.png");
    EXPECT_TRUE(screen_text::row_selected(clicked, intro, about));
    EXPECT_FALSE(screen_text::shows(clicked, helpBody));
    EXPECT_TRUE(screen_text::shows(snap("help0.png"), helpBody));
    EXPECT_TRUE(screen_text::row_selected(snap("after1.png"), intro, about));
    EXPECT_FALSE(screen_text::shows(snap("after1.png"), helpBody));
}

// The figure in K that the About box shows after `label`, or -1.
int kilobytesShown(const PngImage& image, const std::string& label) {
    for (int k = 0; k <= 1024; ++k)
        if (screen_text::shows(image, label + std::to_string(k) + "K")) return k;
    return -1;
}

// The About box: the memory the program uses and what is left add up to the conventional
// memory of the PC (within 1K for rounding); the DOS version and the adapter as set.
TEST(MainMenu, AboutBoxShowsMemoryDosAndAdapter) {
    struct Machine {
        std::map<std::string, std::string> env;
        int conventionalKb;
        const char* dos;
        const char* adapter;
    } const cases[] = {
        {{}, 640, "5.00", "VGA"},
        {{{"QMX_MEMORY_KB", "256"}, {"QMX_DOS_VERSION", "3.30"}}, 256, "3.30", "VGA"},
        {{{"QMX_DOS_VERSION", "6.22"}, {"QMX_ADAPTER", "ega"}}, 640, "6.22", "EGA"},
    };
    for (const Machine& c : cases) {
        MenuRun run("key Esc\nkey Enter\nsnap about.png\nkey Esc\nkey End\nkey Enter\nkey 'n'\n", c.env);
        ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
        const std::optional<PngImage> about = read_png(run.dir.file("about.png"));
        ASSERT_TRUE(about);
        const int used = kilobytesShown(*about, "Memory Used: ");
        const int available = kilobytesShown(*about, "Memory Available: ");
        ASSERT_GT(used, 128) << c.conventionalKb;  // the program's own image lies below the heap
        ASSERT_GT(available, 0) << c.conventionalKb;
        EXPECT_LE(std::abs(used + available - c.conventionalKb), 1) << used << " + " << available;
        EXPECT_TRUE(screen_text::shows(*about, std::string("DOS Version: ") + c.dos)) << c.dos;
        EXPECT_TRUE(screen_text::shows(*about, std::string("Video Adapter: ") + c.adapter)) << c.adapter;
    }
}

TEST(MainMenu, ScriptEndingInTheMenuLeavesWithoutTheForm) {
    MenuRun run("key Esc\nkey Down\n");
    EXPECT_EQ(run.result.exit_code, 3);
    EXPECT_EQ(run.result.out.find(orderQuestion), std::string::npos);
}

}  // namespace
