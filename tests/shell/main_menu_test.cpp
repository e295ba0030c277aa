// The main menu driven by scripts, as a user walks it: keys, clicks, the question on
// Esc, the About box, the ways out and the order form.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string orderQuestion = "Would you like to generate an order form (Y/N)?\n";
const std::string formTitle = "| Order form for Tessarix Workshop (PC version)";

// The layout of the main menu on a 640 x 480 screen, from the toolkit's rules: margins
// of 8 pixels, a 224 x 144 list of 12-pixel rows under one title line, two 48 x 16
// buttons; the 304 x 184 window is centred at (168, 148).
constexpr int menuX = 168, menuY = 148;
constexpr int rowX = menuX + 8 + 20, firstRowY = menuY + 24 + 6, rowHeight = 12;
constexpr int quitButtonX = menuX + 240 + 24, quitButtonY = menuY + 48 + 8;

struct MenuRun {
    TempDir dir;
    ProgramRun result;
    explicit MenuRun(const std::string& script, std::map<std::string, std::string> env = {}) {
        fs::copy_file(program_file(), dir.file("QMX_DEMO.EXE"));
        fs::permissions(dir.file("QMX_DEMO.EXE"), fs::perms::owner_all, fs::perm_options::add);
        dir.write("script.txt", program_script(script));
        env["QMX_INPUT"] = dir.file("script.txt");
        env["QMX_SNAPSHOTS"] = dir.path();
        result = run_program({dir.file("QMX_DEMO.EXE")}, env, dir.path());
    }
};

std::string rowClick(int row) {
    return "click " + std::to_string(rowX) + " " + std::to_string(firstRowY + row * rowHeight) + "\n";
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
        {"quit button by click", "click " + std::to_string(quitButtonX) + " " + std::to_string(quitButtonY) + "\nkey 'y'\n", true},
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
    // Row 0 opens the About box (closed by Esc); the row stays selected, so Enter
    // opens it again; then Up wraps nowhere (row 0 is the first) and End + Enter quits.
    MenuRun run("key Esc\nkey Enter\nwait 5\nkey Esc\nkey Enter\nkey Enter\nkey Up\nkey End\nkey Enter\nkey 'n'\n");
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    // A single click on a row selects it without running it; Enter runs it (the help
    // text of row 1, closed with Esc).
    MenuRun clicked("key Esc\n" + rowClick(1) + "key Enter\nkey Esc\nkey End\nkey Enter\nkey 'n'\n");
    EXPECT_EQ(clicked.result.exit_code, 0) << clicked.result.err;
}

TEST(MainMenu, ScriptEndingInTheMenuLeavesWithoutTheForm) {
    MenuRun run("key Esc\nkey Down\n");
    EXPECT_EQ(run.result.exit_code, 3);
    EXPECT_EQ(run.result.out.find(orderQuestion), std::string::npos);
}

}  // namespace
