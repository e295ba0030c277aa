// What a user sees on the text screen when the program cannot start, and the checks of
// its own program file, run on the built program file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
        copy_program_to(path);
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

const std::string unsupported =
    "\nYour video adapter is not supported.\n\n"
    "Tessarix Workshop supports CGA, MCGA, EGA, VGA, and\n"
    "Hercules (monochrome) video adapters.\n"
    "For best results, try an EGA or VGA adapter.\n";

// The start-ups that end on the text screen: what the program file, its name, its
// folder and the machine are, and what the user reads and the exit code.
TEST(Startup, RefusalsOnTheTextScreen) {
    struct Case {
        const char* what;
        std::string name = "QMX_DEMO.EXE";
        int length_change = 0;                  // bytes added to or cut from the file
        const char* twin = nullptr;             // another file beside it under this name
        bool elsewhere = false;                 // started from another folder
        std::map<std::string, std::string> env = {};
        std::optional<std::string> out = {};    // the whole standard output
        std::vector<std::string> out_has = {};
        std::vector<std::string> out_lacks = {};
        std::optional<int> exit_code = {};
        std::string err_has = {};
    };
    const std::string adapter_refused = "Your video adapter is not supported.";
    const Case cases[] = {
        {.what = "DOS below 2", .env = {{"QMX_DOS_VERSION", "1.10"}},
         .out = "You must have DOS 2.0 or higher to run this program.\n", .exit_code = 1},
        // DOS 2.0 itself is enough (it gives no argv[0]: the file is found in the folder).
        {.what = "DOS 2.00", .env = {{"QMX_DOS_VERSION", "2.00"}, {"QMX_ADAPTER", "ibm8514"}},
         .out = unsupported, .exit_code = 1},
        {.what = "a byte more", .length_change = +1, .out = corrupted, .exit_code = 1},
        {.what = "a byte less", .length_change = -1, .out = corrupted, .exit_code = 1},
        {.what = "another name", .name = "TESSARIX.EXE", .out = "Internal Error: main line 943\n", .exit_code = 1},
        {.what = "the name in small letters", .name = "qmx_demo.exe", .env = {{"QMX_ADAPTER", "ibm8514"}},
         .out_has = {adapter_refused}, .out_lacks = {"Internal Error"}},
        // Its DOS path names the file that runs, not the alias DOS gives a case twin.
        {.what = "beside a case twin", .name = "qmx_demo.exe", .twin = "QMX_DEMO.EXE",
         .env = {{"QMX_ADAPTER", "ibm8514"}}, .out_has = {adapter_refused}, .out_lacks = {"Internal Error"}},
        // DOS 2.x gives no argv[0]: the file is found beside the current folder's root...
        {.what = "DOS 2 from its folder", .env = {{"QMX_DOS_VERSION", "2.10"}, {"QMX_ADAPTER", "ibm8514"}},
         .out_has = {adapter_refused}},
        // ...and not when the program was started from another folder.
        {.what = "DOS 2 from elsewhere", .elsewhere = true, .env = {{"QMX_DOS_VERSION", "2.10"}},
         .out = notOpened, .exit_code = 1},
        {.what = "8514", .env = {{"QMX_ADAPTER", "ibm8514"}}, .out = unsupported, .exit_code = 1},
        {.what = "AT&T 400", .env = {{"QMX_ADAPTER", "att400"}}, .out = unsupported, .exit_code = 1},
        {.what = "3270 PC", .env = {{"QMX_ADAPTER", "pc3270"}}, .out = unsupported, .exit_code = 1},
        {.what = "no floppy notice on a hard drive", .env = {{"QMX_ADAPTER", "ibm8514"}}, .out_lacks = {"floppy"}},
        {.what = "a bad setting", .env = {{"QMX_ADAPTER", "super"}}, .out = "", .exit_code = 2,
         .err_has = "QMX_ADAPTER=super"},
    };
    for (const Case& c : cases) {
        ProgramCopy program(c.name);
        if (c.length_change > 0) std::ofstream(program.path, std::ios::binary | std::ios::app).put('\0');
        if (c.length_change < 0) fs::resize_file(program.path, fs::file_size(program.path) - 1);
        if (c.twin) program.dir.write(c.twin, "another file altogether");
        TempDir elsewhere;
        ProgramRun run = run_program({program.path}, c.env, c.elsewhere ? elsewhere.path() : program.dir.path());
        if (c.out) {
            EXPECT_EQ(run.out, *c.out) << c.what;
        }
        for (const std::string& text : c.out_has) EXPECT_NE(run.out.find(text), std::string::npos) << c.what << run.out;
        for (const std::string& text : c.out_lacks) EXPECT_EQ(run.out.find(text), std::string::npos) << c.what << run.out;
        if (c.exit_code) {
            EXPECT_EQ(run.exit_code, *c.exit_code) << c.what;
        }
        EXPECT_NE(run.err.find(c.err_has), std::string::npos) << c.what << run.err;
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
        // An adapter without modes ends the start-up right after the switches: the
        // warnings, each once, then the refusal.
        ProgramRun run = program.run({{"QMX_ADAPTER", "ibm8514"}}, c.args);
        EXPECT_EQ(run.out, c.warnings + unsupported);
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

// The settings file is the one beside the program file, wherever the program is started
// from: one that cannot be read there is named; one in the start folder is not read.
TEST(Startup, TheSettingsFileIsTheOneBesideTheProgram) {
    const std::string warning = "WARNING: Your configuration file QMX_DEMO.CFG cannot be correctly read.\n";
    struct Case {
        const char* what;
        bool besideTheProgram, inTheStartFolder;
    } const cases[] = {
        {"beside the program", true, false},
        {"in the start folder", false, true},
    };
    for (const Case& c : cases) {
        ProgramCopy program;
        TempDir start;  // C:; the program's own folder is another drive
        if (c.besideTheProgram) program.dir.write("QMX_DEMO.CFG", "not a settings file");
        if (c.inTheStartFolder) start.write("QMX_DEMO.CFG", "not a settings file");
        start.write("script.txt", "key Enter\n");
        ProgramRun run = run_program({program.path}, {{"QMX_INPUT", start.file("script.txt")}}, start.path());
        EXPECT_EQ(run.out.find(warning) != std::string::npos, c.besideTheProgram) << c.what << "\n" << run.out;
        EXPECT_EQ(run.exit_code, 3) << c.what;  // the script ends in the program's first waits
    }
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

}  // namespace
