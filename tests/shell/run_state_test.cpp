// Start-up, the main loop and the way out inside the test process: what start-up changes
// on the PC for the run (the interrupt vectors, DOS's break checking) comes back at exit
// as it was found, each warning about a switch stays on the screen for a second, the
// loop checks memory before each action, and the About box waits for a new key.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "shell/main.h"
#include "shell/main_menu.h"
#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

constexpr int hooked_vectors[] = {0x05, 0x1B, 0x21, 0x23, 0x24};
constexpr std::size_t vector_count = std::size(hooked_vectors);
dos::Handler vectorsBefore[vector_count];

int vectorsAsBefore() {
    int same = 0;
    for (std::size_t i = 0; i < vector_count; ++i) same += dos::get_vector(hooked_vectors[i]) == vectorsBefore[i];
    return same;
}

// Registered before the program's own exit handler, so it runs after it.
void reportAtExit() {
    std::fprintf(stderr, "at exit: %d vectors as before, break checking %s\n", vectorsAsBefore(),
                 dos::break_checking() ? "on" : "off");
}

class WayOut : public Toolkit {
protected:
    // Starts the program on a PC whose adapter has no modes, so that start-up ends with
    // code 1 after the hooks are in place; notes what the run left, then exits.
    void startAndExit(bool breakOn) {
        Machine noModes;
        noModes.adapter = settings::Adapter::ibm8514;
        noModes.mode = -1;
        boot(noModes);
        dos::set_break_checking(breakOn);
        for (std::size_t i = 0; i < vector_count; ++i) vectorsBefore[i] = dos::get_vector(hooked_vectors[i]);
        std::atexit(reportAtExit);
        std::string argv0 = programPath;
        char* argv[] = {argv0.data(), nullptr};
        const int code = programMain(1, argv);
        std::fprintf(stderr, "code %d, %d vectors as before, break checking %s\n", code, vectorsAsBefore(),
                     dos::break_checking() ? "on" : "off");
        std::exit(0);
    }
};

TEST_F(WayOut, TheVectorsAndBreakCheckingComeBackAsTheyWereFound) {
    for (bool breakOn : {true, false}) {
        const std::string during = "code 1, 0 vectors as before, break checking off";
        const std::string after = std::string("at exit: 5 vectors as before, break checking ") + (breakOn ? "on" : "off");
        EXPECT_EXIT(startAndExit(breakOn), ::testing::ExitedWithCode(0), during + ".*" + after) << breakOn;
    }
}

// 1000 ms after each warning: 18.2 ticks of 1193182 / 65536 a second.
TEST_F(WayOut, EachSwitchWarningStaysASecond) {
    struct Case {
        std::vector<std::string> args;
        int warnings;
    } const cases[] = {
        {{}, 0}, {{"-V", "/n"}, 0}, {{"-X"}, 1}, {{"-X", "/q", "-e", "-"}, 3},
    };
    for (const Case& c : cases) {
        Machine textOnly;
        textOnly.mode = -1;
        boot(textOnly);
        script("key Enter\n");
        std::vector<std::string> words{"C:\\QMX_DEMO.EXE"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        const uint32_t start = host::clock::peek_ticks();
        parseSwitches(static_cast<int>(words.size()), argv.data());
        const uint32_t passed = host::clock::peek_ticks() - start;
        const std::string out = ::testing::internal::GetCapturedStdout();
        int lines = 0;
        for (std::size_t at = 0; (at = out.find("WARNING", at)) != std::string::npos; ++at) ++lines;
        EXPECT_EQ(lines, c.warnings) << out;
        const double ticks = c.warnings * 1000 * (1193182.0 / 65536) / 1000;
        EXPECT_GE(passed + 1, ticks) << c.warnings;
        EXPECT_LE(passed, ticks + 1) << c.warnings;
    }
}

// An action that keeps memory ends the next choice of the main loop: the loop checks the
// heap before every action.
TEST_F(WayOut, TheMainLoopChecksMemoryBeforeEveryAction) {
    const std::string out = dir.file("out.txt");
    EXPECT_EXIT(
        {
            boot();
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            checkMemory();        // as at the first action
            heap::alloc(100);     // which kept a block
            script("key Enter\n");  // the next choice: row 0
            runMainLoop();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(dir.read("out.txt"), "Internal Error: main line 165\n");
}

// Keys typed before the About box opens are thrown away: it waits for a new one.
TEST_F(WayOut, TheAboutBoxWaitsForAKeyTypedAfterItOpened) {
    boot();
    keys({27, 13});
    script("snap " + dir.file("about.png") + "\nkey Enter\n");
    showAbout();
    const std::optional<PngImage> about = read_png(dir.file("about.png"));
    ASSERT_TRUE(about.has_value());
    EXPECT_TRUE(screen_text::shows(*about, "Memory Used: "));
}

}  // namespace
