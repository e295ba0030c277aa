// What a user sees on the text screen when the program cannot start, and the checks of
// its own program file, run on the built program file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A private copy of the program file, so a test can change it or its name.
struct ProgramCopy {
    TempDir dir;
    std::string path;
    explicit ProgramCopy(const std::string& name = "QMX_DEMO.EXE") : path(dir.file(name)) {
        fs::copy_file(program_file(), path);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    }
    ProgramRun run(std::map<std::string, std::string> env = {}, const std::vector<std::string>& args = {},
                   const std::string& script = "") const {
        std::vector<std::string> argv{path};
        argv.insert(argv.end(), args.begin(), args.end());
        if (!script.empty()) {
            dir.write("script.txt", script);
            env["QMX_INPUT"] = dir.file("script.txt");
        }
        return run_program(argv, env, dir.path());
    }
};

const std::string notOpened =
    "\nUnable to open the executable file QMX_DEMO.EXE.\n"
    "If you have a DOS version below 3.0, make sure you are in\n"
    "the same directory as QMX_DEMO.EXE when you run it.\n";
const std::string corrupted = "\nError. The executable file QMX_DEMO.EXE has been\nmodified or corrupted.\n";

TEST(Startup, RefusesDosBelowTwo) {
    ProgramCopy program;
    ProgramRun run = program.run({{"QMX_DOS_VERSION", "1.10"}});
    EXPECT_EQ(run.out, "You must have DOS 2.0 or higher to run this program.\n");
    EXPECT_EQ(run.exit_code, 1);
}

TEST(Startup, RefusesAProgramFileOfAnotherLength) {
    for (int change : {+1, -1}) {
        ProgramCopy program;
        auto size = fs::file_size(program.path);
        if (change > 0) {
            std::ofstream(program.path, std::ios::binary | std::ios::app).put('\0');
        } else {
            fs::resize_file(program.path, size - 1);
        }
        ProgramRun run = program.run();
        EXPECT_EQ(run.out, corrupted) << "change " << change;
        EXPECT_EQ(run.exit_code, 1);
    }
}

TEST(Startup, RefusesAProgramFileUnderAnotherName) {
    ProgramCopy program("TESSARIX.EXE");
    ProgramRun run = program.run();
    EXPECT_EQ(run.out, "Internal Error: main line 943\n");
    EXPECT_EQ(run.exit_code, 1);
}

TEST(Startup, AcceptsTheNameInAnyCase) {
    ProgramCopy program("qmx_demo.exe");
    ProgramRun run = program.run({{"QMX_ADAPTER", "ibm8514"}});
    EXPECT_EQ(run.out.find("Internal Error"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Your video adapter is not supported."), std::string::npos) << run.out;
}

// Beside another file whose name differs only in case, the program still finds itself:
// its DOS path names the file that runs, not the alias DOS gives a case twin.
TEST(Startup, BesideACaseTwinOfItsName) {
    ProgramCopy program("qmx_demo.exe");
    program.dir.write("QMX_DEMO.EXE", "another file altogether");
    ProgramRun run = program.run({{"QMX_ADAPTER", "ibm8514"}});
    EXPECT_EQ(run.out.find("Internal Error"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Your video adapter is not supported."), std::string::npos) << run.out;
}

TEST(Startup, WithoutArgvZeroLooksInTheCurrentFolderOnly) {
    ProgramCopy program;
    // DOS 2.x gives no argv[0]: the file is found beside the current folder's root...
    ProgramRun found = program.run({{"QMX_DOS_VERSION", "2.10"}, {"QMX_ADAPTER", "ibm8514"}});
    EXPECT_NE(found.out.find("Your video adapter is not supported."), std::string::npos) << found.out;
    // ...and not when the program was started from another folder.
    TempDir elsewhere;
    ProgramRun missing = run_program({program.path}, {{"QMX_DOS_VERSION", "2.10"}}, elsewhere.path());
    EXPECT_EQ(missing.out, notOpened);
    EXPECT_EQ(missing.exit_code, 1);
}

TEST(Startup, UnsupportedAdapter) {
    ProgramCopy program;
    for (const char* adapter : {"ibm8514", "att400", "pc3270"}) {
        ProgramRun run = program.run({{"QMX_ADAPTER", adapter}});
        EXPECT_EQ(run.out,
                  "\nYour video adapter is not supported.\n\n"
                  "Tessarix Workshop supports CGA, MCGA, EGA, VGA, and\n"
                  "Hercules (monochrome) video adapters.\n"
                  "For best results, try an EGA or VGA adapter.\n")
            << adapter;
        EXPECT_EQ(run.exit_code, 1);
    }
}

TEST(Startup, UnknownSwitchWarnsAndGoesOn) {
    ProgramCopy program;
    struct Case {
        std::vector<std::string> args;
        std::string warnings;
    };
    const Case cases[] = {
        {{"-X"}, "WARNING - Unrecognizable -X switch\n"},
        {{"/q", "plain", "-a-anything", "/Another"}, "WARNING - Unrecognizable -Q switch\n"},
        {{"-1", "-"}, "WARNING - Unrecognizable -1 switch\nWARNING - Unrecognizable - switch\n"},
    };
    for (const auto& c : cases) {
        // An adapter without modes ends the start-up right after the switches.
        ProgramRun run = program.run({{"QMX_ADAPTER", "ibm8514"}}, c.args);
        EXPECT_EQ(run.out.substr(0, c.warnings.size()), c.warnings);
        EXPECT_NE(run.out.find("Your video adapter is not supported."), std::string::npos) << run.out;
    }
}

// The adapter switches decide the adapter (the About box names it) and so the mode that
// starts (the snapshot's size); the last adapter switch wins; -N turns the mouse off, so
// the pointer is not drawn, as with no mouse at all.
TEST(Startup, SwitchesForceTheAdapterAndTurnTheMouseOff) {
    ProgramCopy program;
    const std::string script = program_script(
        "mouse 100 100\nsnap first.png\nkey Esc\nkey Enter\nsnap about.png\nkey Esc\nkey End\nkey Enter\nkey 'n'\n");
    struct Case {
        std::vector<std::string> args;
        const char* adapter;  // the name the About box shows
        int width, height;
    } const cases[] = {
        {{"-v"}, "VGA", 640, 480},      {{"/E"}, "EGA", 640, 350},     {{"-c"}, "CGA", 320, 200},
        {{"-M"}, "MCGA", 320, 200},     {{"-h"}, "Hercules", 720, 348}, {{"-C", "-V"}, "VGA", 640, 480},
        {{"-V", "/H"}, "Hercules", 720, 348}, {{"-A", "-N", "-e"}, "EGA", 640, 350},
    };
    for (const Case& c : cases) {
        // The detected adapter has no modes: only the switch lets the program start.
        ProgramRun run = program.run({{"QMX_ADAPTER", "ibm8514"}, {"QMX_SNAPSHOTS", program.dir.path()}}, c.args, script);
        ASSERT_EQ(run.exit_code, 0) << c.adapter << run.out << run.err;
        const std::optional<PngImage> first = read_png(program.dir.file("first.png"));
        const std::optional<PngImage> about = read_png(program.dir.file("about.png"));
        ASSERT_TRUE(first && about) << c.adapter;
        EXPECT_EQ(first->width, c.width) << c.adapter;
        EXPECT_EQ(first->height, c.height) << c.adapter;
        EXPECT_TRUE(screen_text::shows(*about, std::string("Video Adapter: ") + c.adapter)) << c.adapter;
    }
    // -N: the same screen as without a mouse, which is not the screen with one.
    auto firstScreen = [&](std::map<std::string, std::string> env, const std::vector<std::string>& args) {
        env["QMX_SNAPSHOTS"] = program.dir.path();
        program.run(env, args, program_script("mouse 100 100\nsnap first.png\n"));
        return read_png(program.dir.file("first.png")).value_or(PngImage{}).rgb;
    };
    const auto withMouse = firstScreen({}, {});
    const auto switchedOff = firstScreen({}, {"-n"});
    const auto noMouse = firstScreen({{"QMX_MOUSE", "none"}}, {});
    ASSERT_FALSE(noMouse.empty());
    EXPECT_EQ(switchedOff, noMouse);
    EXPECT_NE(withMouse, noMouse);
}

TEST(Startup, FloppyNotice) {
    const std::string notice =
        "For best performance, you should copy the file QMX_DEMO.EXE\n"
        "to your hard drive and execute it from there.\n\n"
        "If you execute QMX_DEMO.EXE from a floppy disk, you must\n"
        "leave the disk in the floppy drive at all times.\n\n"
        "Do you wish to continue (Y/N)?\n";
    struct Case {
        const char* drive;
        const char* key;
        int exit_code;  // 1 = declined; 3 = went on to the next wait for the user
    };
    const Case cases[] = {{"QMX_DRIVE_A", "key 'N'", 1}, {"QMX_DRIVE_B", "key 'n'", 1},
                          {"QMX_DRIVE_A", "key Enter", 3}, {"QMX_DRIVE_B", "key 'y'", 3}};
    for (const auto& c : cases) {
        ProgramCopy program;
        TempDir start;  // C: is the folder the program is started in
        start.write("script.txt", std::string(c.key) + "\n");
        ProgramRun run = run_program({program.path}, {{c.drive, program.dir.path()}, {"QMX_INPUT", start.file("script.txt")}},
                                     start.path());
        EXPECT_EQ(run.out.substr(0, notice.size()), notice) << c.drive << " " << c.key;
        EXPECT_EQ(run.exit_code, c.exit_code) << c.drive << " " << c.key;
        if (c.exit_code == 1) {
            EXPECT_EQ(run.out, notice);
        }
    }
}

TEST(Startup, NoFloppyNoticeOnAHardDrive) {
    ProgramCopy program;
    ProgramRun run = program.run({{"QMX_ADAPTER", "ibm8514"}});
    EXPECT_EQ(run.out.find("floppy"), std::string::npos);
}

TEST(Startup, BadSettingIsNamed) {
    ProgramCopy program;
    ProgramRun run = program.run({{"QMX_ADAPTER", "super"}});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("QMX_ADAPTER=super"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
