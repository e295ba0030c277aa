// The General Set Up as a user walks it through the program: every dialog changes its
// settings, "Save to Disk and Exit" writes them, the question on leaving with changes,
// the refusals (message 26, no ports, a failed save), and the colour map window's
// numbers, "Defaults" and "Sort" on snapshots. Positions come from the layout rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/setup/set_up_support.h"
#include "tests/support/caught_file.h"

namespace {

using namespace set_up_test;

constexpr uint32_t black = 0x000000;

const Screen vga{640, 480, 16};
const Screen ega350{640, 350, 16};
const Screen cga320{320, 200, 4};
const Screen cga640{640, 200, 3};

std::string at_origin() { return "mouse 0 0\n"; }

std::string numbers(int n) { return std::to_string(n); }

// The numbers of the level column top to bottom.
void expect_column(const PngImage& image, const Placed& p, const Screen& s, const std::vector<int>& shown,
                   const std::string& what) {
    for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_TRUE(cell_shows(image, level_cell(p, s, static_cast<int>(row)), numbers(shown[row])))
            << what << ": row " << row << " should show " << shown[row];
}

// The toggle buttons of a group that show their dot.
std::vector<std::string> dots_on(const PngImage& image, const Placed& p, const Screen& s,
                                 const std::vector<std::string>& group) {
    std::vector<std::string> on;
    for (const std::string& name : group)
        if (dot_colour(image, p, s, name) == black) on.push_back(name);
    return on;
}

using Names = std::vector<std::string>;
const Names quantum_buttons{"1", "2", "4", "8"};
const Names level_kinds{"Relative Levels", "Absolute Levels"};
const Names handshakes{"Both", "DTR", "XON/XOFF", "None"};

TEST(GeneralSetUp, EveryDialogChangesItsSettingsAndSaveWritesThem) {
    const Placed output = place(output_window(), vga), stereo = place(stereogram_window(), vga),
                 program = place(program_window(), vga), printer = place(printer_window(), ega350),
                 colours = place(colour_map_window(), ega350);
    // Help text 3 comes first.
    std::string script = "key Esc\nkey Down x4\nkey Enter\nsnap help.png\nkey Esc\nsnap menu.png\n";
    // Output Options: the format after HP Laserjet, to a disk file, not scaled.
    script += "key Enter\nkey Down\n" + output.click("Send output to disk file") + output.click("Scale to fit on page") +
              "key Enter\n";
    // Tessarix Options, preselected next: distance 3, monochrome, no fusion dots.
    script += "key Enter\nkey Down\n" + stereo.click("Monochrome") + stereo.click("Show fusion dots") + "key Enter\n";
    // Program Options: the mode above 640 x 480 in the list (640 x 350, 16 colours), no sound.
    script += "key Enter\nkey Up\n" + program.click("Enable Sound") + "key Enter\n";
    // Printer Options, now on 640 x 350: COM1 and XON/XOFF.
    script += "key Enter\nkey Down\n" + printer.click("XON/XOFF") + "key Enter\n";
    // Color Map Options: colour 0 (the cursor row) one level up, quantum 4, absolute.
    script += "key Enter\nkey Right\n" + colours.click("4") + colours.click("Absolute Levels") + "key Enter\n";
    // Save to Disk and Exit is preselected; after it no question comes.
    script += "key Enter\nsnap main.png\n" + quit_program;

    SetUpRun run;
    run.start(script);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_TRUE(shows(run.snap("help.png"), "General Set Up "));
    EXPECT_TRUE(shows(run.snap("menu.png"), "Save to Disk and Exit"));
    EXPECT_TRUE(shows(run.snap("main.png"), "Main Menu"));

    Bytes expected = vga_defaults();
    put16(expected, at_format, 12);
    put16(expected, at_printer, 0);
    put16(expected, at_scale, 0);
    put16(expected, at_interocular, 2);
    put16(expected, at_monochrome, 1);
    put16(expected, at_dots, 0);
    put16(expected, at_mode, 4);
    put16(expected, at_sound, 0);
    put16(expected, at_port, 3);
    put16(expected, at_handshake, 2);
    expected[at_levels + 0] = 1;
    put16(expected, at_quantum, 2);
    put16(expected, at_relative, 0);
    seal(expected);
    EXPECT_EQ(run.settings(), expected);
}

struct Visit {
    const char* name;
    std::string script;  // in the menu, ending in the main menu
    bool saved;          // the file holds the defaults with distance 3
    std::vector<std::pair<std::string, std::string>> shown;  // snapshot, text it shows
};

TEST(GeneralSetUp, AsksToSaveOnlyWhenTheSettingsDiffer) {
    const std::string question = "Save changes to";
    const std::string distance3 = "key Down\nkey Enter\nkey Down\nkey Enter\n";  // row 1, then row 2 preselected
    const std::string leave = "key Esc\nsnap asked.png\n";
    const Visit visits[] = {
        {"okay without changes", "key Enter\nkey Enter\nkey Esc\nsnap after.png\n", false, {{"after.png", "Main Menu"}}},
        {"changed and changed back", distance3 + "key Up\nkey Enter\nkey Up\nkey Enter\nkey Esc\nsnap after.png\n", false,
         {{"after.png", "Main Menu"}}},
        {"no", distance3 + leave + "key Tab\nkey Enter\nsnap after.png\n", false,
         {{"asked.png", question}, {"after.png", "Main Menu"}}},
        {"yes", distance3 + leave + "key Enter\nsnap after.png\n", true, {{"asked.png", question}, {"after.png", "Main Menu"}}},
        {"exit button", distance3 + "key Tab\nkey Enter\nsnap asked.png\nkey Enter\n", true, {{"asked.png", question}}},
        // Cancel goes back with the entry after the last one used preselected: Enter
        // opens Program Options; leaving again asks again.
        {"cancel", distance3 + leave + "key Esc\nkey Enter\nsnap next.png\nkey Esc\nkey Esc\nsnap again.png\nkey Tab\nkey Enter\n",
         false, {{"asked.png", question}, {"next.png", "     Video Mode"}, {"again.png", question}}},
        {"exit row", distance3 + "key End\nkey Enter\nsnap asked.png\nkey Tab\nkey Enter\n", false, {{"asked.png", question}}},
        {"saved during the visit", distance3 + "key Down x3\nkey Enter\nsnap after.png\n", true,
         {{"after.png", "Main Menu"}}},
        // The visit after one that saved starts afresh: its own change is asked about.
        {"a later visit after one that saved",
         distance3 + "key Down x3\nkey Enter\nkey Enter\nkey Esc\nkey Down\nkey Enter\nkey Up\nkey Enter\n" + leave +
             "key Tab\nkey Enter\n",
         true, {{"asked.png", question}}},
    };
    for (const Visit& v : visits) {
        SetUpRun run;
        run.start(to_set_up + v.script + quit_program);
        EXPECT_EQ(run.result.exit_code, 0) << v.name << "\n" << run.result.err;
        for (const auto& [snap, text] : v.shown) {
            const PngImage image = run.snap(snap);
            EXPECT_TRUE(shows(image, text)) << v.name << ": " << snap << " should show " << text;
            if (text == "Main Menu") {
                EXPECT_FALSE(shows(image, question)) << v.name;
            }
        }
        if (v.saved) {
            Bytes expected = vga_defaults();
            put16(expected, at_interocular, 2);
            seal(expected);
            EXPECT_EQ(run.settings(), expected) << v.name;
        } else {
            EXPECT_FALSE(run.has_file("QMX_DEMO.CFG")) << v.name;
        }
    }
}

TEST(GeneralSetUp, AFailedSaveKeepsTheMenuAndAsksAgainOnLeaving) {
    const Placed menu = place(menu_window(), vga);
    const int row = vga.listRow();
    // A folder in the way of the settings file: it cannot be created.
    SetUpRun run;
    std::filesystem::create_directory(run.dir.file("QMX_DEMO.CFG"));
    run.start(to_set_up + "key Down\nkey Enter\nkey Down\nkey Enter\nkey Down x3\nkey Enter\nsnap failed.png\n" +
              "key Enter\nsnap menu.png\nkey Esc\nsnap asked.png\nkey Tab\nkey Enter\n" + quit_program);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_TRUE(shows(run.snap("failed.png"), "save your options  "));
    // The menu is back, with "Exit", the row after the save, preselected: white on black.
    const PngImage image = run.snap("menu.png");
    const Rect& list = menu["list"];
    const Rect exitRow{list.x, list.y + 6 * row, list.w, row};
    uint32_t paper = 1, ink = 1;
    bool found = false;
    for (int y = exitRow.y; y + 8 <= exitRow.y + exitRow.h && !found; ++y)
        for (int x = exitRow.x; x < exitRow.x + 16 && !found; ++x) found = text_at(image, "Exit", x, y, &paper, &ink);
    ASSERT_TRUE(found);
    EXPECT_EQ(paper, black);
    EXPECT_TRUE(shows(run.snap("asked.png"), "Save changes to"));
}

TEST(GeneralSetUp, AFileSizeLimitIsAFullDiskAndTheOlderSettingsStay) {
    // The same changes and save as above, under "ulimit -f 0" with a settings file of
    // the defaults there already.
    SetUpRun run;
    run.file_size_limit = 0;
    const Bytes older = vga_defaults();
    CaughtFile snapshot(run.dir.file("failed.png"));
    run.start(to_set_up + "key Down\nkey Enter\nkey Down\nkey Enter\nkey Down x3\nkey Enter\nsnap failed.png\n" +
                  "key Enter\nkey Esc\nkey Tab\nkey Enter\n" + quit_program,
              true, {}, older);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    snapshot.keep();
    EXPECT_TRUE(shows(run.snap("failed.png"), "save your options  "));
    EXPECT_EQ(run.settings(), older);
    // Nothing left beside it.
    for (const auto& e : std::filesystem::directory_iterator(run.dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST(GeneralSetUp, ADiskOnlyFormatToThePrinterIsRefusedWithMessage26) {
    const Placed output = place(output_window(), vga);
    const std::vector<int> diskOnly{1, 2, 3, 18, 24, 25, 26};
    const char* labels[27] = {"No Output", "Bit map (black/white)", "Bit map (color, 1 plane)",
                              "Bit map (color, 4 planes)", "Epson EX", "Epson FX", "Epson LQ", "Epson LQ (color)",
                              "Epson MX", "Epson RX", "HP DeskJet", "HP Laserjet", "HP ThinkJet (HP Mode)",
                              "HP ThinkJet (Alt Mode)", "IBM Graphics Printer", "IBM Proprinter",
                              "IBM Proprinter (color)", "Okidata", "PCX format", "Plotter (HPGL) 1 Color",
                              "Plotter (HPGL) 4 Color", "PostScript", "PostScript (color)", "Star NX",
                              "TIFF (black/white)", "TIFF (color)", "TIFF (gray scale)"};
    auto refused = [&](int f) { return std::find(diskOnly.begin(), diskOnly.end(), f) != diskOnly.end(); };
    // Each format with "Send output to printer": a refused one shows the message, keeps the
    // window open after it and is then cancelled; an allowed one closes the window.
    std::string script = to_set_up;
    for (int f = 0; f < 27; ++f) {
        script += "key Home\nkey Enter\nkey Home\n";
        if (f > 0) script += "key Down x" + std::to_string(f) + "\n";
        script += "key Enter\nsnap f" + std::to_string(f) + ".png\n";
        if (refused(f)) script += "key Enter\nsnap f" + std::to_string(f) + "-back.png\nkey Esc\n";
    }
    // Last a refused one sent to disk instead: accepted.
    script += "key Home\nkey Enter\nkey Home\nkey Down\nkey Enter\nkey Enter\n" + output.click("Send output to disk file") +
              "key Enter\nkey Down x4\nkey Enter\n" + quit_program;
    SetUpRun run;
    run.start(script);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    for (int f = 0; f < 27; ++f) {
        const PngImage image = run.snap("f" + std::to_string(f) + ".png");
        EXPECT_EQ(shows(image, "format can only be  "), refused(f)) << labels[f];
        EXPECT_EQ(shows(image, "General Set Up"), !refused(f)) << labels[f];
        if (!refused(f)) continue;
        // Back in the window as the user left it: the format still selected (white on
        // black), the printer still chosen, "Okay" drawn unpressed (black on the focus band).
        const PngImage back = run.snap("f" + std::to_string(f) + "-back.png");
        EXPECT_TRUE(shows(back, "Output Options")) << labels[f];
        uint32_t paper = 1, ink = 1;
        const Rect& list = output["list"];
        bool found = false;
        for (int y = list.y; y + 8 <= list.y + list.h && !found; ++y)
            for (int x = list.x; x < list.x + 16 && !found; ++x) found = text_at(back, labels[f], x, y, &paper, &ink);
        EXPECT_TRUE(found) << labels[f];
        EXPECT_EQ(paper, black) << labels[f];
        EXPECT_EQ(dot_colour(back, output, vga, "Send output to printer"), black) << labels[f];
        EXPECT_NE(dot_colour(back, output, vga, "Send output to disk file"), black) << labels[f];
        const Rect& okay = output["Okay"];
        EXPECT_TRUE(shows(back, "Okay", okay)) << labels[f];
        found = false;
        for (int y = okay.y; y + 8 <= okay.y + okay.h && !found; ++y)
            for (int x = okay.x; x + 32 <= okay.x + okay.w && !found; ++x) found = text_at(back, "Okay", x, y, &paper, &ink);
        EXPECT_EQ(ink, black) << labels[f];
    }
    Bytes expected = vga_defaults();
    put16(expected, at_format, 1);
    put16(expected, at_printer, 0);
    seal(expected);
    EXPECT_EQ(run.settings(), expected);
}

TEST(GeneralSetUp, PrinterOptionsWithoutPortsShowMessage21AndCloseTheMenu) {
    SetUpRun run;
    run.start(to_set_up + "key Down x3\nkey Enter\nsnap refused.png\nkey Enter\nsnap after.png\n" + quit_program, false);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_TRUE(shows(run.snap("refused.png"), "to be any LPT ports  "));
    const PngImage after = run.snap("after.png");
    EXPECT_TRUE(shows(after, "Main Menu"));
    EXPECT_FALSE(shows(after, "Save to Disk and Exit"));
    EXPECT_FALSE(run.has_file("QMX_DEMO.CFG"));
}

struct PrinterCase {
    unsigned storedPort, storedHandshake;
    int shownRow;            // of LPT1, LPT2, COM1
    std::string shownOn;     // the radio button that shows the stored handshaking
    std::string keys;        // moving the list
    std::string click;       // the radio button chosen
    unsigned savedPort, savedHandshake;
};

TEST(GeneralSetUp, PrinterOptionsShowAndStoreThePortAndHandshaking) {
    const Placed printer = place(printer_window(), vga);
    const int row = vga.listRow();
    const PrinterCase cases[] = {
        {0, 0, 0, "None", "key Down x2\n", "DTR", 3, 1},
        {3, 1, 2, "DTR", "key Up\n", "XON/XOFF", 1, 2},
        {1, 2, 1, "XON/XOFF", "", "Both", 1, 3},
        {3, 3, 2, "Both", "key Home\n", "None", 0, 0},
    };
    for (const PrinterCase& c : cases) {
        Bytes file = vga_defaults();
        put16(file, at_port, c.storedPort);
        put16(file, at_handshake, c.storedHandshake);
        seal(file);
        const std::string where = "port " + std::to_string(c.storedPort) + " handshake " + std::to_string(c.storedHandshake);
        SetUpRun run;
        const std::map<std::string, std::string> ports{{"QMX_LPT1", run.dir.file("lpt1.out")},
                                                       {"QMX_LPT2", run.dir.file("lpt2.out")},
                                                       {"QMX_COM1", run.dir.file("com1.out")}};
        run.start(to_set_up + "key Down x3\nkey Enter\nsnap shown.png\n" + c.keys + printer.click(c.click) +
                      "key Enter\nkey Down\nkey Enter\n" + quit_program,
                  false, ports, file);
        ASSERT_EQ(run.result.exit_code, 0) << where << "\n" << run.result.err;
        const PngImage shown = run.snap("shown.png");
        EXPECT_EQ(dots_on(shown, printer, vga, handshakes), Names{c.shownOn}) << where;
        const Rect& list = printer["list"];
        const char* rowLabels[] = {"LPT1", "LPT2", "COM1"};
        for (int r = 0; r < 3; ++r) {
            uint32_t paper = 1, ink = 1;
            bool found = false;
            for (int y = list.y + r * row; y + 8 <= list.y + (r + 1) * row && !found; ++y)
                for (int x = list.x; x < list.x + 16 && !found; ++x) found = text_at(shown, rowLabels[r], x, y, &paper, &ink);
            EXPECT_TRUE(found) << where << " " << rowLabels[r];
            EXPECT_EQ(paper == black, r == c.shownRow) << where << " " << rowLabels[r];
        }
        Bytes expected = vga_defaults();
        put16(expected, at_port, c.savedPort);
        put16(expected, at_handshake, c.savedHandshake);
        seal(expected);
        EXPECT_EQ(run.settings(), expected) << where;
    }
}

TEST(GeneralSetUp, QuantumSizeChangesTheNumbersAtOnceAndCancelKeepsIt) {
    const Placed colours = place(colour_map_window(), vga);
    // Default map of 16 colours, highest first: colours 8 .. 0 (levels 8 .. 0), then
    // 15 .. 9, which stand for -1 .. -7.
    std::vector<int> levels;
    for (int v = 8; v >= -7; --v) levels.push_back(v);
    std::vector<int> times8;
    for (int v : levels) times8.push_back(8 * v);
    SetUpRun run;
    run.start(to_set_up + "key Down x4\nkey Enter\nsnap before.png\n" + colours.click("8") + at_origin() +
              "snap eight.png\nkey Esc\nkey Up\nkey Enter\nsnap again.png\nkey Esc\nkey Enter\n" + quit_program);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const PngImage before = run.snap("before.png"), eight = run.snap("eight.png"), again = run.snap("again.png");
    expect_column(before, colours, vga, levels, "before");
    EXPECT_EQ(dots_on(before, colours, vga, quantum_buttons), Names{"1"});
    expect_column(eight, colours, vga, times8, "after clicking 8");
    EXPECT_EQ(dots_on(eight, colours, vga, quantum_buttons), Names{"8"});
    expect_column(again, colours, vga, levels, "opened again after Cancel");
    EXPECT_EQ(dots_on(again, colours, vga, quantum_buttons), Names{"1"});
    EXPECT_EQ(dots_on(again, colours, vga, level_kinds), Names{"Relative Levels"});
    // Saved right after: the defaults, quantum shift 0 among them.
    EXPECT_EQ(run.settings(), vga_defaults());
}

struct ModeCase {
    const char* name;
    std::string listKeys;  // from 640 x 480 in the list of VGA modes
    unsigned mode;
    Screen screen;
    bool reset;
    std::vector<int> shown;  // the numbers of the reopened colour map window
};

TEST(GeneralSetUp, AModeWithAnotherNumberOfColoursResetsTheColourMap) {
    const Placed colours = place(colour_map_window(), vga);
    const ModeCase cases[] = {
        // 4 colours: the default map, level i for colour i at two pixels a level, relative;
        // highest first: colour 2 (shown 4), 1 (2), 0 (0), then 3, which stands for -1 (-2).
        {"320 x 200, 4 colours", "key Home\n", 0, cga320, true, {4, 2, 0, -2}},
        // 16 colours again: the changed map stays (colour 0 at level 2, absolute).
        {"640 x 350, 16 colours", "key Up\n", 4, ega350, false, {8, 7, 6, 5, 4, 3, 2, 2, 1, -1, -2, -3, -4, -5, -6, -7}},
    };
    for (const ModeCase& c : cases) {
        const Placed reopened = place(colour_map_window(), c.screen);
        SetUpRun run;
        // Color Map: colour 0 two levels up, absolute levels; then Program Options; then
        // the colour map again, and Save.
        run.start(to_set_up + "key Down x4\nkey Enter\nkey Right x2\n" + colours.click("Absolute Levels") +
                      "key Enter\nkey Home\nkey Down x2\nkey Enter\n" + c.listKeys +
                      "key Enter\nkey Down\nkey Enter\n" + at_origin() + "snap map.png\nkey Esc\nkey Enter\n" +
                      quit_program);
        ASSERT_EQ(run.result.exit_code, 0) << c.name << "\n" << run.result.err;
        const PngImage map = run.snap("map.png");
        EXPECT_EQ(map.width, c.screen.w) << c.name;
        EXPECT_EQ(map.height, c.screen.h) << c.name;
        expect_column(map, reopened, c.screen, c.shown, c.name);
        EXPECT_EQ(dots_on(map, reopened, c.screen, level_kinds), Names{c.reset ? "Relative Levels" : "Absolute Levels"})
            << c.name;
        Bytes expected = vga_defaults();
        put16(expected, at_mode, c.mode);
        if (c.reset) {
            put16(expected, at_quantum, 1);
        } else {
            expected[at_levels + 0] = 2;
            put16(expected, at_relative, 0);
        }
        seal(expected);
        EXPECT_EQ(run.settings(), expected) << c.name;
    }
}

struct DefaultsCase {
    const char* name;
    std::map<std::string, std::string> env;
    unsigned mode;
    Screen screen;
    unsigned quantum;          // of the defaults
    std::string quantumButton;
    std::vector<std::pair<int, int>> shown;  // display row, number (the dithered cell is not read)
};

TEST(GeneralSetUp, DefaultsGiveTheMapOfTheColoursOfTheMode) {
    const DefaultsCase cases[] = {
        {"640 x 480, 16 colours", {}, 5, vga, 0, "1",
         {{0, 8}, {1, 7}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {7, 1}, {8, 0},
          {9, -1}, {10, -2}, {11, -3}, {12, -4}, {13, -5}, {14, -6}, {15, -7}}},
        // Two colours and the dither: three cells, colour 1 (level 1), 0, and 2 (-1),
        // two pixels a level.
        {"640 x 200, 2 colours", {}, 1, cga640, 1, "2", {{0, 2}, {1, 0}}},
        {"720 x 348, Hercules", {{"QMX_ADAPTER", "hercules"}}, 6, Screen{720, 348, 3}, 1, "2", {{0, 2}, {1, 0}}},
    };
    for (const DefaultsCase& c : cases) {
        const Placed colours = place(colour_map_window(), c.screen);
        // A stored map far from the defaults: levels reversed, quantum 8, absolute.
        Bytes file = vga_defaults();
        put16(file, at_mode, c.mode);
        const int count = c.screen.colours;
        for (int i = 0; i < 16; ++i) file[at_levels + static_cast<std::size_t>(i)] = static_cast<uint8_t>(i < count ? count - 1 - i : i);
        put16(file, at_quantum, 3);
        put16(file, at_relative, 0);
        seal(file);
        SetUpRun run;
        // The cursor two rows down first: "Defaults" puts it back on the middle row.
        run.start(to_set_up + "key Down x4\nkey Enter\nkey Down x2\n" + at_origin() + "snap stored.png\n" + colours.click("Defaults") +
                      at_origin() + "snap defaults.png\nkey Enter\nkey Enter\n" + quit_program,
                  true, c.env, file);
        ASSERT_EQ(run.result.exit_code, 0) << c.name << "\n" << run.result.err;
        const PngImage stored = run.snap("stored.png"), defaults = run.snap("defaults.png");
        EXPECT_EQ(dots_on(stored, colours, c.screen, quantum_buttons), Names{"8"}) << c.name;
        EXPECT_EQ(dots_on(defaults, colours, c.screen, quantum_buttons), Names{c.quantumButton}) << c.name;
        EXPECT_EQ(dots_on(defaults, colours, c.screen, level_kinds), Names{"Relative Levels"}) << c.name;
        for (const auto& [row, number] : c.shown)
            EXPECT_TRUE(cell_shows(defaults, level_cell(colours, c.screen, row), numbers(number)))
                << c.name << ": row " << row << " should show " << number;
        const int middle = count / 2, moved = (middle + 2) % count;
        auto marked = [&](const PngImage& image, int row) {
            const Rect cell = level_cell(colours, c.screen, row);
            return text_near(image, "\x10", colours["levels"].x, cell.y + cell.h / 2 - 4) &&
                   text_near(image, "\x11", colours["levels"].x + colours["levels"].w - 8, cell.y + cell.h / 2 - 4);
        };
        EXPECT_TRUE(marked(stored, moved)) << c.name;
        EXPECT_FALSE(marked(stored, middle)) << c.name;
        EXPECT_TRUE(marked(defaults, middle)) << c.name;
        EXPECT_FALSE(marked(defaults, moved)) << c.name;
        // "Defaults" is drawn released again: its label dark on the window's white.
        uint32_t paper = 1, ink = 1;
        const Rect& button = colours["Defaults"];
        bool found = false;
        for (int y = button.y; y + 8 <= button.y + button.h && !found; ++y)
            for (int x = button.x; x + 64 <= button.x + button.w && !found; ++x)
                found = text_at(defaults, "Defaults", x, y, &paper, &ink);
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(ink, black) << c.name;
        Bytes expected = vga_defaults();
        put16(expected, at_mode, c.mode);
        put16(expected, at_quantum, c.quantum);
        seal(expected);
        EXPECT_EQ(run.settings(), expected) << c.name;
    }
}

TEST(GeneralSetUp, SortPutsTheChangedLevelInItsPlace) {
    const Placed colours = place(colour_map_window(), vga);
    // Colour 0 (the cursor row, 8) raised to 2 stays in its row until "Sort".
    SetUpRun run;
    run.start(to_set_up + "key Down x4\nkey Enter\nkey Right x2\n" + at_origin() + "snap changed.png\n" +
              colours.click("Sort") + at_origin() + "snap sorted.png\nkey Enter\nkey Enter\n" + quit_program);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    expect_column(run.snap("changed.png"), colours, vga, {8, 7, 6, 5, 4, 3, 2, 1, 2, -1, -2, -3, -4, -5, -6, -7},
                  "changed");
    expect_column(run.snap("sorted.png"), colours, vga, {8, 7, 6, 5, 4, 3, 2, 2, 1, -1, -2, -3, -4, -5, -6, -7},
                  "sorted");
    Bytes expected = vga_defaults();
    expected[at_levels + 0] = 2;
    seal(expected);
    EXPECT_EQ(run.settings(), expected);
}

TEST(GeneralSetUp, WindowsAreDrawnAsDescribed) {
    // Each dialog, and the menu after it: a closed dialog leaves nothing behind.
    const std::string script = to_set_up + "snap menu.png\n" +
                               "key Enter\nsnap output.png\nkey End\nsnap last.png\nkey Esc\nsnap menu1.png\n" +
                               "key Enter\nsnap stereo.png\nkey End\nsnap third.png\nkey Esc\nsnap menu2.png\n" +
                               "key Enter\nsnap program.png\nkey Esc\nsnap menu3.png\n" +
                               "key Enter\nsnap printer.png\nkey Esc\nsnap menu4.png\n" +
                               "key Enter\nsnap colours.png\nkey Esc\nsnap menu5.png\n" + "key Esc\n" + quit_program;
    SetUpRun run;
    run.start(script, true, {{"QMX_MOUSE", "none"}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    struct Shot {
        const char* snap;
        WindowDescription description;
        std::vector<std::string> rows;  // the list's rows top to bottom, "" for an empty row
        bool scrollBar = false;
    };
    const Shot shots[] = {
        {"menu.png", menu_window(),
         {"Output Options", "Tessarix Options", "Program Options", "Printer Options", "Color Map Options",
          "Save to Disk and Exit", "Exit"}},
        // HP Laserjet (11) selected: in the last of the nine rows.
        {"output.png", output_window(),
         {"Bit map (color, 4 planes)", "Epson EX", "Epson FX", "Epson LQ", "Epson LQ (color)", "Epson MX", "Epson RX",
          "HP DeskJet", "HP Laserjet"},
         true},
        // End: the last format alone in the first row.
        {"last.png", output_window(), {"TIFF (gray scale)", "", "", "", "", "", "", "", ""}, true},
        {"menu1.png", menu_window(), {}},
        {"stereo.png", stereogram_window(), {" 1", " 2", " 3"}},
        {"third.png", stereogram_window(), {" 3", "", ""}},
        {"menu2.png", menu_window(), {}},
        {"menu3.png", menu_window(), {}},
        {"menu4.png", menu_window(), {}},
        {"menu5.png", menu_window(), {}},
        {"program.png", program_window(),
         {"320 x 200   4 Color", "640 x 200   2 Color", "640 x 350  16 Color", "640 x 480  16 Color", "", ""}},
        {"printer.png", printer_window(), {"LPT1", "COM1", "", "", "", "", ""}},
        {"colours.png", colour_map_window(), {}},
    };
    for (const Shot& shot : shots) {
        const Placed p = place(shot.description, vga);
        const PngImage image = run.snap(shot.snap);
        expect_drawn_in_place(image, p, vga, shot.snap);
        const Rect& list = shot.rows.empty() ? p.window : p["list"];
        for (std::size_t row = 0; row < shot.rows.size(); ++row) {
            if (!shot.rows[row].empty()) {
                EXPECT_TRUE(row_shows(image, p, vga, static_cast<int>(row), shot.rows[row])) << shot.snap << " row " << row;
                continue;
            }
            // An empty row: nothing but the list's white inside its frame and scroll bar.
            const int top = list.y + static_cast<int>(row) * vga.listRow();
            int dark = 0;
            const int inner = list.w - (shot.scrollBar ? vga.sx(32) : 0);
            for (int y = std::max(top, list.y + 1); y < top + vga.listRow() && y < list.y + list.h - 1; ++y)
                for (int x = list.x + 1; x < list.x + inner - 1; ++x)
                    dark += image.at(x, y) != image.at(p.window.x + 1, p.window.y + 1);
            EXPECT_EQ(dark, 0) << shot.snap << " row " << row;
        }
    }
}

TEST(GeneralSetUp, EveryDialogWorksFromTheKeyboard) {
    // The Tab ring of each window runs through its toggle buttons top to bottom, then
    // "Okay" and the other push buttons; the focus starts on "Okay".
    std::string script = to_set_up;
    script += "key Enter\nkey Down x2\nkey Tab x4\nkey Enter\nkey Tab\nkey Enter\n";       // format 13, not scaled
    script += "key Enter\nkey Up\nkey Tab x3\nkey Enter\nkey Tab x2\nkey Enter\n";         // distance 1, monochrome
    script += "key Enter\nkey Tab x3\nkey Enter\nkey Tab\nkey Enter\n";                    // no sound
    script += "key Enter\nkey Down\nkey Tab x3\nkey Enter\nkey ShiftTab x3\nkey Enter\n";  // COM1, DTR
    script += "key Enter\nkey Down\nkey Left\nkey Tab x5\nkey Enter\nkey ShiftTab x5\nkey Enter\n";  // colour 15 down, quantum 2
    script += "key Enter\n" + quit_program;
    SetUpRun run;
    run.start(script, true, {{"QMX_MOUSE", "none"}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    Bytes expected = vga_defaults();
    put16(expected, at_format, 13);
    put16(expected, at_scale, 0);
    put16(expected, at_interocular, 0);
    put16(expected, at_monochrome, 1);
    put16(expected, at_sound, 0);
    put16(expected, at_port, 3);
    put16(expected, at_handshake, 1);
    expected[at_levels + 15] = 14;
    put16(expected, at_quantum, 1);
    seal(expected);
    EXPECT_EQ(run.settings(), expected);
}

}  // namespace
