/*
 * Checks how one environment variable becomes a field of Settings, and how the program behaves
 * when a setting cannot be used. The first tests call parse() directly: nullopt means that the
 * value was stored in the Settings passed in, and a string is the message for the user. The later
 * ones start the probe program with an environment and folder of their own and judge it by exit
 * code, standard output and standard error. There exit code 2 means that it refused to start, and
 * 3 that it ran until its input script ended.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using settings::Settings;

// Because took is a function, a case can check several fields at once, as the version and time
// rows do.
struct GoodCase {
    const char* name;
    const char* value;
    std::function<bool(const Settings&)> took;  // the value landed where it belongs
};

TEST(Settings, EveryVariableTakesItsValues) {
    // A single digit after the point of a DOS version counts as tens, so "3.3" and "3.30" both
    // give minor 30, and "6" gives minor 0. The adapter rows compare the numbers behind the enum,
    // so reordering its values breaks them.
    const GoodCase cases[] = {
        {"QMX_HOST", "headless", [](const Settings& s) { return s.host == settings::HostKind::headless; }},
        {"QMX_HOST", "sdl", [](const Settings& s) { return s.host == settings::HostKind::sdl; }},
        {"QMX_INPUT", "run.txt", [](const Settings& s) { return s.input_script == "run.txt"; }},
        {"QMX_SNAPSHOTS", "/tmp/shots", [](const Settings& s) { return s.snapshots_dir == "/tmp/shots"; }},
        {"QMX_ADAPTER", "cga", [](const Settings& s) { return static_cast<int>(s.adapter) == 1; }},
        {"QMX_ADAPTER", "ibm8514", [](const Settings& s) { return static_cast<int>(s.adapter) == 6; }},
        {"QMX_ADAPTER", "hercules", [](const Settings& s) { return static_cast<int>(s.adapter) == 7; }},
        {"QMX_ADAPTER", "pc3270", [](const Settings& s) { return static_cast<int>(s.adapter) == 10; }},
        {"QMX_MOUSE", "none", [](const Settings& s) { return s.mouse == settings::MouseKind::none; }},
        {"QMX_MOUSE", "1", [](const Settings& s) { return s.mouse == settings::MouseKind::one_button; }},
        {"QMX_MEMORY_KB", "256", [](const Settings& s) { return s.memory_kb == 256; }},
        {"QMX_DOS_VERSION", "3.30", [](const Settings& s) { return s.dos_major == 3 && s.dos_minor == 30; }},
        {"QMX_DOS_VERSION", "3.3", [](const Settings& s) { return s.dos_major == 3 && s.dos_minor == 30; }},
        {"QMX_DOS_VERSION", "1.10", [](const Settings& s) { return s.dos_major == 1 && s.dos_minor == 10; }},
        {"QMX_DOS_VERSION", "6", [](const Settings& s) { return s.dos_major == 6 && s.dos_minor == 0; }},
        {"QMX_TIME", "2000-02-29T23:59:58",
         [](const Settings& s) {
             // This row needs the leap day of 2000 to be accepted. The two after it leave out the
             // seconds or the whole time of day, which then count as zero, and show that a space
             // may stand in place of the T.
             const auto& t = s.start_time;
             return s.start_time_given && t.year == 2000 && t.month == 2 && t.day == 29 && t.hour == 23 &&
                    t.minute == 59 && t.second == 58;
         }},
        {"QMX_TIME", "1994-12-31 08:15",
         [](const Settings& s) { return s.start_time.hour == 8 && s.start_time.minute == 15 && s.start_time.second == 0; }},
        {"QMX_TIME", "1995-01-02",
         [](const Settings& s) { return s.start_time.day == 2 && s.start_time.hour == 0; }},
        {"QMX_DRIVE_A", "/media/floppy", [](const Settings& s) { return s.drives[0] == "/media/floppy"; }},
        {"QMX_DRIVE_Z", "tools", [](const Settings& s) { return s.drives[25] == "tools"; }},
        {"QMX_LPT1", "/dev/usb/lp0", [](const Settings& s) { return s.lpt[0] == "/dev/usb/lp0"; }},
        {"QMX_LPT3", "|lp -o raw", [](const Settings& s) { return s.lpt[2] == "|lp -o raw"; }},
        {"QMX_COM1", "/dev/ttyUSB0", [](const Settings& s) { return s.com[0] == "/dev/ttyUSB0"; }},
        {"QMX_COM4", "com4.out", [](const Settings& s) { return s.com[3] == "com4.out"; }},
    };
    for (const auto& c : cases) {
        // A fresh Settings for each row, so that a value stored by an earlier row cannot satisfy a
        // later check.
        Settings s;
        EXPECT_EQ(settings::parse(c.name, c.value, s), std::nullopt) << c.name << "=" << c.value;
        EXPECT_TRUE(c.took(s)) << c.name << "=" << c.value;
    }
}

// Nothing is parsed here: these are the values of a Settings as constructed, which other tests
// also assign to put the settings back. Drives, printer and serial ports and the input script
// start out empty, meaning not given.
TEST(Settings, DefaultsServeADesktop) {
    const Settings s;
    EXPECT_EQ(s.host, settings::HostKind::sdl);
    EXPECT_FALSE(s.input_script);
    EXPECT_EQ(s.snapshots_dir, ".");
    EXPECT_EQ(s.adapter, settings::Adapter::vga);
    EXPECT_EQ(s.mouse, settings::MouseKind::two_buttons);
    EXPECT_EQ(s.memory_kb, 640u);
    EXPECT_EQ(s.dos_major, 5);
    EXPECT_EQ(s.dos_minor, 0);
    for (const auto& d : s.drives) EXPECT_FALSE(d);
    for (const auto& p : s.lpt) EXPECT_FALSE(p);
    for (const auto& p : s.com) EXPECT_FALSE(p);
    EXPECT_FALSE(s.start_time_given);
}

TEST(Settings, AValueThatCannotBeUnderstoodIsNamedWithItsVariable) {
    struct BadCase {
        const char* name;
        const char* value;
    };
    // Many rows lie just past a limit: 143 and 1025 KB, hour 24, minute 60, 29 February in a year
    // that is not a leap year, and the last day before 1980, where DOS dates begin. Others show
    // that the whole value must fit the form: "64k", a trailing Z, a one-digit month, three digits
    // after the point or capitals in "SDL" are refused. An empty value is refused for paths too.
    const BadCase cases[] = {
        {"QMX_HOST", "window"},          {"QMX_HOST", "SDL"},           {"QMX_INPUT", ""},
        {"QMX_SNAPSHOTS", ""},           {"QMX_ADAPTER", "svga"},       {"QMX_MOUSE", "3"},
        {"QMX_MOUSE", ""},               {"QMX_MEMORY_KB", "143"},       {"QMX_MEMORY_KB", "1025"},
        {"QMX_MEMORY_KB", "64k"},        {"QMX_MEMORY_KB", "-640"},     {"QMX_DOS_VERSION", "five"},
        {"QMX_DOS_VERSION", "5."},       {"QMX_DOS_VERSION", "5.000"},  {"QMX_DOS_VERSION", ".5"},
        {"QMX_TIME", "1993-02-29"},      {"QMX_TIME", "1979-12-31"},    {"QMX_TIME", "1993-06-01T24:00"},
        {"QMX_TIME", "1993-06-01T09:60"}, {"QMX_TIME", "1993-6-1"},     {"QMX_TIME", "1993-06-01T09:30:00Z"},
        {"QMX_DRIVE_C", ""},             {"QMX_LPT2", ""},              {"QMX_COM3", ""},
    };
    for (const auto& c : cases) {
        Settings s;
        auto error = settings::parse(c.name, c.value, s);
        ASSERT_TRUE(error) << c.name << "=" << c.value;
        // rfind with position 0 tests for a prefix: the message has to begin with NAME=value and a
        // space, and its wording after that is left open.
        EXPECT_EQ(error->rfind(std::string(c.name) + "=" + c.value + " ", 0), 0u) << *error;
    }
    // Near misses of real names: a drive is one letter, printers go from 1 to 3 and serial ports
    // from 1 to 4. It is the name that is refused, so the message does not mention the value.
    for (const char* unknown : {"QMX_FOO", "QMX_DRIVE_AA", "QMX_DRIVE_1", "QMX_LPT4", "QMX_COM0", "QMX_COM5"}) {
        Settings s;
        auto error = settings::parse(unknown, "x", s);
        ASSERT_TRUE(error) << unknown;
        EXPECT_EQ(*error, std::string(unknown) + " is not a setting of this program");
    }
}

TEST(Settings, ABadValueStopsTheRunBeforeAnythingElse) {
    TempDir dir;
    ProgramRun r = run_program({QMX_HOST_PROBE}, {{"QMX_MOUSE", "3"}, {"QMX_INPUT", ""}}, dir.path());
    EXPECT_EQ(r.exit_code, 2);
    // A probe that gets as far as running prints a line from its exit handler, as the next test
    // shows; empty output means that it stopped before that.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "QMX_MOUSE=3 is not understood: use none, 1 or 2\n");
}

// A drive never stands for a folder the user did not give: when the folder the PC was
// started in cannot be read, C: (or a drive given relative to it) has no folder, and
// the PC refuses to start as for a bad setting.
TEST(Settings, ADriveWhoseFolderCannotBeReadStopsTheRun) {
    TempDir dir;
    // The script below nests 25 folders of this name. Each level adds 201 bytes with its slash,
    // about 5000 in all, which is more than the 4096 bytes Linux allows for a path.
    const std::string long_name(200, 'd');
    // bash -c SCRIPT bash FOLDER PROBE: the script leaves the probe in a folder that is gone
    // or whose path is longer than the system can give.
    const std::string removed = "mkdir \"$1/start\" && cd \"$1/start\" && rmdir \"$1/start\" && exec \"$2\"";
    // Each cd is relative, so no single call needs the long path. A step that fails leaves with 9,
    // a code no case expects, so a failed set-up cannot pass for a refusal. exec then replaces the
    // shell, and the probe keeps the folder and returns its own exit code.
    const std::string too_long = "cd \"$1\" && for i in $(seq 25); do mkdir " + long_name + " && cd -P " + long_name +
                                 " || exit 9; done; exec \"$2\"";
    struct Case {
        const char* what;
        // A reference, so the two script strings above have to outlive the table.
        const std::string& script;
        std::map<std::string, std::string> env;
        int exit_code;
        std::string error_start;
    };
    // Once C: is given, the lost start folder no longer matters and the probe runs to the end of
    // its script. A relative D: still has to be resolved against that folder, so the last case is
    // refused even with C: given.
    const Case cases[] = {
        {"removed", removed, {}, 2, "drive C: has no folder: the folder the program was started in has been removed"},
        {"too long", too_long, {}, 2, "drive C: has no folder: the folder the program was started in has a path too long"},
        {"removed, C: given", removed, {{"QMX_DRIVE_C", dir.path()}}, 3, "input script ended"},
        {"removed, D: relative", removed, {{"QMX_DRIVE_C", dir.path()}, {"QMX_DRIVE_D", "sub"}}, 2,
         "QMX_DRIVE_D=sub is not understood"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> env = c.env;
        env["QMX_INPUT"] = "";
        ProgramRun r = run_program({"/bin/bash", "-c", c.script, "bash", dir.path(), QMX_HOST_PROBE}, env, dir.path());
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.exit_code == 2 ? "" : "probe exit handler\n") << c.what;
        EXPECT_EQ(r.err.rfind(c.error_start, 0), 0u) << c.what << ": " << r.err;
        // Exactly one line end: the message is a single line with nothing after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    }
    // The standard library cannot remove a tree deeper than a path can name.
    EXPECT_EQ(run_program({"/bin/rm", "-rf", dir.file(long_name)}, {}).exit_code, 0);
}

}  // namespace
