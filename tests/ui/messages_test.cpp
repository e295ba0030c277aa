// The numbered message, question and notice boxes on the headless virtual PC: their
// texts on the screen, their answers, the demonstration's self-closing box, and the
// message a failed save of the settings shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ui/dialog_support.h"

namespace {

using namespace dialog_test;

// Drives the numbered boxes from outside: run_dialogs takes a command list and a key script, and
// the tests read what the run printed through value_of and what it photographed through snapshot
// and shows. Script lines act in order, so a snap has to stand before the key that closes its box.
// Each test makes its own Drive, which keeps its pictures and settings file apart from those of
// the others.
struct BoxCase {
    std::vector<std::string> command;
    std::vector<std::string> lines;  // as they must stand on the screen
};

TEST(MessageBoxes, ShowTheirTextsByNumber) {
    const BoxCase cases[] = {
        {{"message", "7", "1", "16", "640x480"},
         {"Error. This PCX file has  ", "a resolution of 640x480", "which is not supported", "Okay"}},
        {{"message", "23"}, {"Printing complete  ", "Okay"}},
        {{"message", "29"}, {"The arrangement of  ", "\"relative\" levels in  ", "this Tessarix may  ", "pose a problem"}},
        {{"message", "0"}, {"There is not enough  ", "memory to do this  "}},
        {{"question", "4"}, {"The printer is not  ", "not responding  ", "Continue?", "Yes", "No", "Cancel"}},
        {{"question", "2"}, {"Overwrite existing file?  "}},
    };
    // All boxes in one run, one after the other, each photographed while it waits.
    Drive drive;
    std::vector<std::string> commands;
    std::string script;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The ";" separates two commands, so none stands before the first; the results are later
        // picked by the same index i.
        if (i) commands.push_back(";");
        commands.insert(commands.end(), cases[i].command.begin(), cases[i].command.end());
        script += "snap box" + std::to_string(i) + ".png\nkey Enter\n";
    }
    ProgramRun run = run_dialogs(drive, commands, script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(value_of(run.out, "memory", i), "kept") << cases[i].command[1];
        PngImage image = snapshot(drive, "box" + std::to_string(i) + ".png");
        for (const auto& line : cases[i].lines) EXPECT_TRUE(shows(image, line)) << cases[i].command[1] << ": " << line;
    }
}

TEST(MessageBoxes, LayoutOfAOneLineMessage) {
    // 640 x 480: margins of 8, four label rows of 8 with gaps of 8, the 48 x 16 "Okay"
    // button under an empty label; "Printing complete  " is 19 cells of 8 pixels.
    Drive drive;
    ProgramRun run = run_dialogs(drive, {"message", "23"}, "key Esc\n");
    // The box is centred: 204 pixels remain left and right (640 - 436) and 200 above and below
    // (480 - 280).
    EXPECT_EQ(value_of(run.out, "rect"), "204 200 436 280");
}

TEST(MessageBoxes, FilledInTextIsCutToItsLine) {
    Drive drive;
    const std::string long_text(60, '9');
    ProgramRun run = run_dialogs(drive, {"message", "7", "1", "16", long_text}, "snap box.png\nkey Enter\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    PngImage image = snapshot(drive, "box.png");
    EXPECT_TRUE(shows(image, "a resolution of " + std::string(23, '9')));
    // The line holds 16 + 23 = 39 characters. The look for 23 nines would also succeed on an uncut
    // text, so only this look for 24 proves the cut.
    EXPECT_FALSE(shows(image, "a resolution of " + std::string(24, '9')));
}

TEST(QuestionBoxes, AnswerByButton) {
    struct Case {
        const char* keys;
        const char* answer;
    };
    // Enter alone gives 13 and Esc 27. One Tab reaches the button that answers 0, a second the one
    // that answers 27 like Esc; Shift+Tab gets there in one step, because the focus goes round in
    // a ring.
    const Case cases[] = {
        {"key Enter\n", "13"},           {"key Esc\n", "27"}, {"key Tab\nkey Enter\n", "0"},
        {"key Tab x2\nkey Enter\n", "27"}, {"key ShiftTab\nkey Enter\n", "27"},
    };
    for (const auto& c : cases) {
        Drive drive;
        ProgramRun run = run_dialogs(drive, {"question", "3"}, c.keys);
        EXPECT_EQ(value_of(run.out, "answer"), c.answer) << c.keys;
    }
}

// The program's own way to question 6: Esc in the main menu (after help text 6).
TEST(QuestionBoxes, ExitQuestionThroughTheMainMenu) {
    Drive drive;
    drive.dir.write("script.txt", program_script("key Esc\nkey Esc\nsnap q6.png\nkey Enter\nkey 'n'\n"));
    // Here the program itself runs, not the dialog commands, so the script, the snapshot folder
    // and the missing mouse are handed over as QMX_ settings.
    ProgramRun run = run_program({drive.file("QMX_DEMO.EXE")},
                                 {{"QMX_INPUT", drive.file("script.txt")}, {"QMX_SNAPSHOTS", drive.dir.path()},
                                  {"QMX_MOUSE", "none"}},
                                 drive.dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    PngImage image = snapshot(drive, "q6.png");
    EXPECT_TRUE(shows(image, "Exit"));
    EXPECT_TRUE(shows(image, "Tessarix Workshop?  "));
}

TEST(NoticeBoxes, StayAtLeastTheirTimeWithoutInput) {
    Drive drive;
    // No script line is taken: the notice never waits for the user.
    ProgramRun run = run_dialogs(drive, {"notice", "2", ";", "notice", "0"}, "");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (std::size_t i = 0; i < 2; ++i) {
        std::string value = value_of(run.out, "result", i);
        // The value reads like "1 ticks 27". ASSERT stops the test on any other form, since
        // substr(8) and stoi would throw on a text that is too short or has no number.
        ASSERT_EQ(value.substr(0, 8), "1 ticks ") << value;
        EXPECT_GE(std::stoi(value.substr(8)), 27);
    }
}

TEST(NoticeBoxes, ShowTheirTextsWhileTheWorkRuns) {
    Drive drive;
    ProgramRun run = run_dialogs(drive, {"notice", "2", "wait"}, "snap notice.png\nkey Enter\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // A notice without work answers 1; here the answer comes from the work that ran under it. The
    // blank after the 7 keeps a 70 from passing.
    EXPECT_EQ(value_of(run.out, "result").substr(0, 2), "7 ");
    PngImage image = snapshot(drive, "notice.png");
    EXPECT_TRUE(shows(image, "Press any key"));
    EXPECT_TRUE(shows(image, "to continue."));
}

TEST(MessageBoxes, CloseByThemselvesDuringADemonstration) {
    Drive drive;
    // With an empty script no key can close the box, so the run ends only if the box closes
    // itself.
    ProgramRun run = run_dialogs(drive, {"demo-message", "15"}, "");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string value = value_of(run.out, "counted");
    ASSERT_EQ(value.substr(0, 8), "1 ticks ") << value;
    // Three seconds are 54.6 ticks.
    EXPECT_GE(std::stoi(value.substr(8)), 54);
}

TEST(MessageBoxes, NumbersOutOfRangeAreInternalErrors) {
    struct Case {
        std::vector<std::string> command;
        const char* report;
    };
    const Case cases[] = {
        {{"message", "32"}, "Internal Error: wdwovl line 169\n"},
        {{"question", "7"}, "Internal Error: wdwovl line 783\n"},
    };
    for (const auto& c : cases) {
        Drive drive;
        ProgramRun run = run_dialogs(drive, c.command, "");
        EXPECT_EQ(run.exit_code, 1);
        // The report is looked for in standard output, not in standard error, and may stand among
        // other output.
        EXPECT_NE(run.out.find(c.report), std::string::npos) << run.out;
    }
}

TEST(SettingsFile, AFailedSaveShowsMessage12AndKeepsTheSettings) {
    Drive drive;
    drive.make_dir("QMX_DEMO.CFG");  // a folder where the file should be
    ProgramRun run = run_dialogs(drive, {"save"}, "snap save.png\nkey Enter\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The leading 0 is the failed save, and the value 2 after it is the same as after the
    // successful save below.
    EXPECT_EQ(value_of(run.out, "saved"), "0 interocular 2");
    PngImage image = snapshot(drive, "save.png");
    EXPECT_TRUE(shows(image, "save your options  "));
    EXPECT_TRUE(std::filesystem::is_directory(drive.file("QMX_DEMO.CFG")));

    // The same command on a drive without the folder succeeds, which ties the failure above to the
    // folder. The size of 90 bytes has to change with the layout of the saved settings.
    Drive writable;
    ProgramRun saved = run_dialogs(writable, {"save"}, "");
    EXPECT_EQ(value_of(saved.out, "saved"), "1 interocular 2");
    EXPECT_EQ(std::filesystem::file_size(writable.file("QMX_DEMO.CFG")), 90u);
}

}  // namespace
