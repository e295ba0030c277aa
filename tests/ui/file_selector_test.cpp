// "Select a File" driven by scripts over a test drive: what it lists and in which order,
// moving between directories and drives, the error state, what it leaves behind, the
// saving form's overwrite question, and a folder larger than the listing buffer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "core/file_names.h"
#include "tests/ui/dialog_support.h"

namespace {

using namespace dialog_test;

// C:\ holds QMX_DEMO.EXE, A.QMX, B.QMX, C.TXT and the folders ALPHA (with INNER.QMX)
// and ZED; D:\ holds D.QMX. One diskette drive, A:, without a disk.
struct TestDrives {
    Drive c;
    TempDir d;
    std::map<std::string, std::string> env;
    TestDrives() {
        for (const char* f : {"B.QMX", "A.QMX", "C.TXT"}) c.touch(f);
        c.make_dir("ZED");
        c.make_dir("ALPHA");
        c.touch("ALPHA/INNER.QMX");
        d.write("D.QMX", "x");
        std::filesystem::create_directories(d.file("SUB"));
        env["QMX_DRIVE_D"] = d.path();
    }
    ProgramRun run(const std::vector<std::string>& commands, const std::string& script) const {
        return run_dialogs(c, commands, script, env);
    }
};

// The rows must stand in this order, one under the other, starting at the list's top.
void expect_rows(const PngImage& image, const std::vector<std::string>& rows) {
    std::optional<Spot> previous;
    for (const auto& row : rows) {
        std::optional<Spot> at = find_text(image, row);
        ASSERT_TRUE(at.has_value()) << row;
        if (previous) {
            EXPECT_EQ(at->x, previous->x) << row;
            EXPECT_GT(at->y, previous->y) << row;
        }
        previous = at;
    }
}

TEST(DefaultExtension, IsAddedOnlyToANameWithoutOne) {
    struct Case {
        std::string name;
        const char* extension;
        int result;
        std::string after;
    };
    const std::string name76 = "C:\\" + std::string(73, 'D');
    const Case cases[] = {
        {"C:\\A", ".QMX", 1, "C:\\A.QMX"},
        {"C:\\A", "QMX", 1, "C:\\A.QMX"},
        {"C:\\A", "lqcx", 1, "C:\\A.lqc"},
        {"C:\\A.TXT", ".QMX", 0, "C:\\A.TXT"},
        {"C:\\A.", ".QMX", 0, "C:\\A."},
        {"C:\\DIR.X\\A", "QMX", 1, "C:\\DIR.X\\A.QMX"},
        {"C:\\A", "", 0, "C:\\A"},
        {name76, "QMX", 1, name76 + ".QMX"},          // 80 characters
        {name76 + "E", "QMX", 0, name76 + "E"},       // would be 81
    };
    for (const auto& c : cases) {
        char buffer[max_path_chars + 1] = {};
        std::snprintf(buffer, sizeof buffer, "%s", c.name.c_str());
        EXPECT_EQ(addDefaultExtension(buffer, c.extension), c.result) << c.name << " " << c.extension;
        EXPECT_EQ(std::string(buffer), c.after) << c.name << " " << c.extension;
    }
}

TEST(FileSelector, ListsDrivesThenDirectoriesThenFilesEachSorted) {
    TestDrives drives;
    ProgramRun run = drives.run({"select", "*.QMX"}, "snap list.png\nkey Esc\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    PngImage image = snapshot(drives.c, "list.png");
    expect_rows(image, {"A:", "C:", "D:", "ALPHA\\", "ZED\\", "A.QMX", "B.QMX"});
    EXPECT_FALSE(shows(image, "C.TXT"));
    EXPECT_TRUE(shows(image, "C:\\*.QMX"));
    EXPECT_TRUE(shows(image, "Select a File"));
    EXPECT_EQ(value_of(run.out, "chosen"), "(none)");
    EXPECT_EQ(value_of(run.out, "memory"), "kept");

    // A second diskette drive (the equipment word says two) is listed after A:.
    TempDir b;
    std::map<std::string, std::string> env = drives.env;
    env["QMX_DRIVE_B"] = b.path();
    ProgramRun two = run_dialogs(drives.c, {"select", "*.QMX"}, "snap two.png\nkey Esc\n", env);
    ASSERT_EQ(two.exit_code, 0) << two.err;
    expect_rows(snapshot(drives.c, "two.png"), {"A:", "B:", "C:", "D:", "ALPHA\\"});
}

TEST(FileSelector, TheFirstFileIsChosenByEnter) {
    TestDrives drives;
    ProgramRun run = drives.run({"select", "*.QMX"}, "key Enter\n");
    EXPECT_EQ(value_of(run.out, "chosen"), "C:\\A.QMX");
    // Home is drive A:, and the rows follow in the listing's order.
    ProgramRun down = drives.run({"select", "*.QMX"}, "key Home\nkey Down x6\nkey Enter\n");
    EXPECT_EQ(value_of(down.out, "chosen"), "C:\\B.QMX");
}

TEST(FileSelector, TypingAPatternRelists) {
    TestDrives drives;
    ProgramRun run = drives.run({"select", "*.QMX"}, "type \"*.*\"\nkey Enter\nsnap all.png\nkey Esc\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    PngImage image = snapshot(drives.c, "all.png");
    EXPECT_TRUE(shows(image, "C:\\*.*"));
    expect_rows(image, {"ZED\\", "A.QMX", "B.QMX", "C.TXT", "QMX_DEMO.EXE"});
}

TEST(FileSelector, EntersADirectoryByNameAndGoesUpAgain) {
    TestDrives drives;
    ProgramRun in = drives.run({"select", "*.QMX"}, "type \"alpha\"\nkey Enter\nsnap alpha.png\nkey Enter\n");
    ASSERT_EQ(in.exit_code, 0) << in.err;
    PngImage image = snapshot(drives.c, "alpha.png");
    EXPECT_TRUE(shows(image, "C:\\ALPHA\\*.QMX"));
    expect_rows(image, {"D:", "..\\", "INNER.QMX"});
    EXPECT_EQ(value_of(in.out, "chosen"), "C:\\ALPHA\\INNER.QMX");
    EXPECT_EQ(value_of(in.out, "cwd"), "C: \\");

    // Typed "..\", then the "..\" row (one up from the first file).
    ProgramRun typed = drives.run({"select", "*.QMX"}, "type \"ALPHA\"\nkey Enter\ntype \"..\\\\\"\nkey Enter\nkey Enter\n");
    EXPECT_EQ(value_of(typed.out, "chosen"), "C:\\A.QMX");
    ProgramRun row = drives.run({"select", "*.QMX"}, "type \"ALPHA\"\nkey Enter\nkey Up\nkey Enter\nkey Enter\n");
    EXPECT_EQ(value_of(row.out, "chosen"), "C:\\A.QMX");
}

TEST(FileSelector, ADriveWithoutADiskListsOnlyTheDrives) {
    TestDrives drives;
    // With only the drives listed the last drive is selected: Up is C:.
    ProgramRun run = drives.run({"select", "*.QMX"},
                                "key Home\nkey Enter\nsnap a.png\nkey Up\nkey Enter\nsnap c.png\nkey Enter\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    PngImage a = snapshot(drives.c, "a.png");
    expect_rows(a, {"A:", "C:", "D:"});
    EXPECT_TRUE(shows(a, "A:\\*.QMX"));
    EXPECT_FALSE(shows(a, "ALPHA\\"));
    EXPECT_FALSE(shows(a, "A.QMX"));
    PngImage c = snapshot(drives.c, "c.png");
    expect_rows(c, {"ALPHA\\", "A.QMX"});
    EXPECT_EQ(value_of(run.out, "chosen"), "C:\\A.QMX");
    EXPECT_EQ(value_of(run.out, "drive"), "C");
}

TEST(FileSelector, UnreadableDrivesAndBadNamesGiveTheErrorState) {
    TestDrives drives;
    std::map<std::string, std::string> env = drives.env;
    env["QMX_DRIVE_E"] = drives.c.file("no such folder");
    struct Case {
        const char* typed;
        const char* status;
    };
    const Case cases[] = {
        {"E:", "E:\\*.QMX"},          // mapped to a folder that does not exist
        {"NOWHERE\\\\", "C:\\*.QMX"},  // a directory that is not there
        {"1:", "C:\\*.QMX"},          // not a drive letter
        {"Q:", "Q:\\*.QMX"},          // a letter with no drive behind it
    };
    for (const auto& c : cases) {
        const std::string script = std::string("type \"") + c.typed + "\"\nkey Enter\nsnap e.png\nkey Esc\n";
        ProgramRun run = run_dialogs(drives.c, {"select", "*.QMX"}, script, env);
        ASSERT_EQ(run.exit_code, 0) << c.typed << "\n" << run.err;
        PngImage image = snapshot(drives.c, "e.png");
        EXPECT_TRUE(shows(image, c.status)) << c.typed;
        EXPECT_FALSE(shows(image, "ALPHA\\")) << c.typed;
        EXPECT_EQ(value_of(run.out, "drive"), "C") << c.typed;
        EXPECT_EQ(value_of(run.out, "memory"), "kept") << c.typed;
    }
}

TEST(FileSelector, LongNamesAreCutNotOverflowed) {
    TestDrives drives;
    // 90 letters: the entry keeps 80, and a file name part keeps its 8.
    ProgramRun run = drives.run({"select", "*.QMX"}, "type \"" + std::string(90, 'N') + "\"\nkey Enter\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "chosen"), "C:\\" + std::string(8, 'N'));

    // A path longer than the entry's 80 characters is an error, not a longer path: from
    // a directory 63 characters deep, two more levels make 83.
    std::string deep = "C:", host;
    for (char c = 'A'; c < 'A' + 7; ++c) {
        deep += "\\" + std::string(8, c);
        host += "/" + std::string(8, c);
    }
    drives.c.make_dir(host.substr(1));
    ProgramRun longer = drives.run({"cd", deep, ";", "select", "*.QMX"},
                                   "type \"XXXXXXXX\\\\YYYYYYYY\"\nkey Enter\nsnap long.png\nkey Esc\n");
    ASSERT_EQ(longer.exit_code, 0) << longer.err;
    EXPECT_EQ(value_of(longer.out, "cd"), "1");
    EXPECT_EQ(value_of(longer.out, "chosen"), "(none)");
    PngImage image = snapshot(drives.c, "long.png");
    EXPECT_TRUE(shows(image, "C:\\*.QMX"));
    EXPECT_FALSE(shows(image, "..\\"));

    // A typed pattern is cut at 12 characters like the one passed in.
    ProgramRun pattern =
        drives.run({"select", "*.QMX"}, "type \"ALPHA\\\\*.QMXXXXXXXXXX\"\nkey Enter\nsnap p.png\nkey Esc\n");
    EXPECT_TRUE(shows(snapshot(drives.c, "p.png"), "C:\\ALPHA\\*.QMX "));
}

TEST(FileSelector, LeavesDriveAndDirectoriesAsTheyWere) {
    TestDrives drives;
    const std::vector<std::string> commands = {"cd", "C:\\ALPHA", ";", "cd", "D:\\SUB", ";", "select", "*.QMX"};
    const char* scripts[] = {
        "key Esc\n",                                                       // cancelled at once
        "type \"D:\"\nkey Enter\ntype \"..\\\\\"\nkey Enter\nkey Esc\n",   // wandered on D:
        "type \"D:\"\nkey Enter\ntype \"..\\\\\"\nkey Enter\nkey Enter\n",  // chose D:\D.QMX
        "key Home\nkey Enter\nkey Esc\n",                                  // tried A:
    };
    for (const char* script : scripts) {
        ProgramRun run = drives.run(commands, script);
        ASSERT_EQ(run.exit_code, 0) << script << "\n" << run.err;
        EXPECT_EQ(value_of(run.out, "drive"), "C") << script;
        EXPECT_EQ(value_of(run.out, "cwd"), "C: \\ALPHA") << script;
        EXPECT_EQ(value_of(run.out, "cwd", 1), "D: \\SUB") << script;
    }
    ProgramRun chose = drives.run(commands, scripts[2]);
    EXPECT_EQ(value_of(chose.out, "chosen"), "D:\\D.QMX");
}

TEST(FileSelector, OverwriteQuestionNoBringsTheSelectorBack) {
    TestDrives drives;
    struct Case {
        const char* script;
        const char* chosen;
    };
    const Case cases[] = {
        {"type \"A\"\nkey Enter\nsnap q.png\nkey Tab\nkey Enter\ntype \"NEW\"\nkey Enter\n", "C:\\NEW.QMX"},
        {"type \"B\"\nkey Enter\nkey Enter\n", "C:\\B.QMX"},
        {"type \"B\"\nkey Enter\nkey Esc\n", "(none)"},
        {"type \"C.TXT\"\nkey Enter\nkey Enter\n", "C:\\C.TXT"},
        {"key Esc\n", "(none)"},
    };
    for (const auto& c : cases) {
        ProgramRun run = drives.run({"write", "*.QMX", ".QMX"}, c.script);
        ASSERT_EQ(run.exit_code, 0) << c.script << "\n" << run.err;
        EXPECT_EQ(value_of(run.out, "chosen"), c.chosen) << c.script;
        EXPECT_EQ(value_of(run.out, "memory"), "kept") << c.script;
    }
    EXPECT_TRUE(shows(snapshot(drives.c, "q.png"), "Overwrite existing file?  "));
}

TEST(FileSelector, AFolderLargerThanTheListingBuffer) {
    TestDrives drives;
    drives.c.make_dir("BIG");
    for (int i = 0; i < 2000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "BIG/F%04d.QMX", i);
        drives.c.touch(name);
    }
    ProgramRun run = drives.run({"cd", "C:\\BIG", ";", "select", "*.QMX"}, "key End\nkey Enter\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(std::regex_match(value_of(run.out, "chosen"), std::regex(R"(C:\\BIG\\F\d{4}\.QMX)")))
        << value_of(run.out, "chosen");
    EXPECT_EQ(value_of(run.out, "memory"), "kept");
}

TEST(FileSelector, ShortMemoryShowsMessage0AndGivesEverythingBack) {
    TestDrives drives;
    struct Case {
        std::vector<std::string> commands;
    };
    // Too little for the listing; enough for the listing but not for saving the screen.
    const Case cases[] = {{{"fill", "1000", ";", "select", "*.QMX"}},
                          {{"fill", "19500", ";", "select", "*.QMX", "1"}}};
    for (const auto& c : cases) {
        ProgramRun run = drives.run(c.commands, "snap m.png\nkey Enter\n");
        ASSERT_EQ(run.exit_code, 0) << c.commands[1] << "\n" << run.err;
        EXPECT_EQ(value_of(run.out, "chosen"), "(none)");
        EXPECT_EQ(value_of(run.out, "memory"), "kept") << c.commands[1];
        EXPECT_TRUE(shows(snapshot(drives.c, "m.png"), "memory to do this  ")) << c.commands[1];
    }
}

// Every free byte from 1200 on is enough: the listing takes what is free less its
// block's header, up to 18928 bytes, and holds (size - 240) / 15 entries.
TEST(FileSelector, FromTwelveHundredFreeBytesOnTheListingFitsWhatIsFree) {
    TestDrives drives;
    drives.c.make_dir("BIG");
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "BIG/F%04d.QMX", i);
        drives.c.touch(name);
    }
    struct Case {
        const char* left;  // free bytes asked of the runner's fill
        int files;         // entries less the drives A:, C:, D: and "..\"
    };
    const Case cases[] = {
        {"1200", (1200 - 16 - 240) / 15 - 4},   // 1200 free
        {"1300", (1296 - 16 - 240) / 15 - 4},   // 1296 free: whole paragraphs only
        {"19000", 100},                         // 18992 free, 18928 taken: 1245 entries
    };
    for (const auto& c : cases) {
        ProgramRun run = drives.run({"cd", "C:\\BIG", ";", "fill", c.left, ";", "select", "*.QMX"},
                                    "snap s.png\nkey End\nkey Enter\n");
        ASSERT_EQ(run.exit_code, 0) << c.left << "\n" << run.err;
        char last[32];
        std::snprintf(last, sizeof last, "C:\\BIG\\F%04d.QMX", c.files - 1);
        EXPECT_EQ(value_of(run.out, "chosen"), last) << c.left;
        EXPECT_EQ(value_of(run.out, "memory"), "kept") << c.left;
        EXPECT_FALSE(shows(snapshot(drives.c, "s.png"), "memory to do this  ")) << c.left;
    }
}

TEST(FileSelector, BlanksAroundATypedNameAreNoPartOfIt) {
    TestDrives drives;
    ProgramRun folder = drives.run({"select", "*.QMX"}, "type \"  alpha \"\nkey Enter\nsnap in.png\nkey Enter\n");
    ASSERT_EQ(folder.exit_code, 0) << folder.err;
    EXPECT_TRUE(shows(snapshot(drives.c, "in.png"), "C:\\ALPHA\\*.QMX"));
    EXPECT_EQ(value_of(folder.out, "chosen"), "C:\\ALPHA\\INNER.QMX");
    ProgramRun file = drives.run({"select", "*.QMX"}, "type \" b.qmx  \"\nkey Enter\n");
    EXPECT_EQ(value_of(file.out, "chosen"), "C:\\b.qmx");  // as typed, but for the drive
}

// A folder that can be entered but not read gives the error state: only the drives,
// the drive's root in the status line, and the drive's directory as it was.
TEST(FileSelector, AFolderThatCannotBeReadGivesTheErrorState) {
    TestDrives drives;
    drives.c.make_dir("LOCKED");
    drives.c.touch("LOCKED/HIDDEN.QMX");
    std::vector<std::string> before;
    if (::geteuid() == 0) {
        // Root reads every folder; in a user namespace of its own the runner is nobody.
        if (run_program({"/usr/bin/unshare", "-U", "/bin/true"}, {}).exit_code != 0)
            GTEST_SKIP() << "running as root without user namespaces";
        before = {"/usr/bin/unshare", "-U"};
        std::filesystem::permissions(drives.c.dir.path(), std::filesystem::perms::all);
    }
    // Enterable (x) but not readable (r) by anyone.
    std::filesystem::permissions(drives.c.file("LOCKED"),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_exec | std::filesystem::perms::others_exec);
    ProgramRun run = run_dialogs(drives.c, {"select", "*.QMX"},
                                 "type \"LOCKED\"\nkey Enter\nsnap locked.png\ntype \"ALPHA\"\nkey Enter\n"
                                 "snap alpha.png\nkey Esc\n",
                                 drives.env, before);
    std::filesystem::permissions(drives.c.file("LOCKED"), std::filesystem::perms::owner_all);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    PngImage locked = snapshot(drives.c, "locked.png");
    EXPECT_TRUE(shows(locked, "C:\\*.QMX"));
    EXPECT_FALSE(shows(locked, "..\\"));
    EXPECT_FALSE(shows(locked, "ALPHA\\"));
    expect_rows(locked, {"A:", "C:", "D:"});
    // Relative names go on from where the drive was.
    EXPECT_TRUE(shows(snapshot(drives.c, "alpha.png"), "C:\\ALPHA\\*.QMX"));
    EXPECT_EQ(value_of(run.out, "cwd"), "C: \\");
    EXPECT_EQ(value_of(run.out, "memory"), "kept");
}

}  // namespace
