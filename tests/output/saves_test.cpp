// What a conversion to a file does to the user's disk: device nodes in the output's
// folder survive every format, a file-size limit fails the write and leaves the older
// output whole, and a kill at any moment leaves the older file or the complete new one.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "tests/output/file_output_fixture.h"
#include "tests/support/caught_file.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_file.h"
#include "tests/support/child_process.h"

namespace {

class Saves : public FileOutput {
protected:
    static Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
};

// Every format that writes to a file (the printers' languages as well as the files).
std::vector<int> fileFormats() {
    std::vector<int> formats;
    for (int f = 1; f < output_format_count; ++f)
        if (outputFormats[static_cast<std::size_t>(f)].open) formats.push_back(f);
    return formats;
}

TEST_F(Saves, DeviceNodesSurviveEveryFormat) {
    if (::geteuid() != 0) GTEST_SKIP() << "device nodes need root";
    bootVga();
    drawPicture();
    struct Node {
        const char* host;
        const char* dos;
        dev_t device;
        bool takesBytes;  // the null device takes all, the full one none
    };
    const Node nodes[] = {{"null", "D:\\NULL.", makedev(1, 3), true}, {"full", "D:\\FULL.", makedev(1, 7), false}};
    for (const Node& n : nodes) {
        ASSERT_EQ(::mknod(hostFile(n.host).c_str(), S_IFCHR | 0666, n.device), 0) << n.host;
    }
    for (int format : fileFormats())
        for (const Node& n : nodes) {
            const FileRun r = convertTo(format, 1, n.dos);
            // A full disk is the pass's message 2; what the bit map writer could not
            // rename over a device, its message 6.
            if (!n.takesBytes) {
                EXPECT_NE(r.error, 0) << format << " " << n.host;
            }
            struct stat st {};
            ASSERT_EQ(::lstat(hostFile(n.host).c_str(), &st), 0) << format << " " << n.host;
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << format << " " << n.host;
            EXPECT_EQ(st.st_rdev, n.device) << format << " " << n.host;
        }
    EXPECT_EQ(folder(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(Saves, AFileSizeLimitKeepsTheOlderOutput) {
    const std::string older = "the older picture";
    for (int format : {3, 18, 25, 11}) {
        bootVga();
        drawPicture();
        dir.write("out/OUT.FIL", older);
        // 40 blocks of 512 bytes, as "ulimit -f 40": less than any of these pictures.
        const int code = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{40 * 512, 40 * 512};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const FileRun r = convertTo(format, 0, "D:\\OUT.FIL");
            dos::end_files();
            // The writer's error: the pass reports message 2 and deletes the file.
            return r.error != 0 ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << format;
        EXPECT_EQ(read("OUT.FIL"), bytesOf(older)) << format;
        EXPECT_EQ(folder(), std::vector<std::string>{"OUT.FIL"}) << format;
    }
}

// The temporary bit map's name is taken by a folder: the writer cannot rename the bit
// map (message 6) and removes it; the older output stays, though a message box (a wait
// of the program) comes between the two.
TEST_F(Saves, ABitMapThatCannotBeRenamedNeverTakesTheOutputsName) {
    bootVga();
    drawPicture();
    const std::string older = "the older picture";
    dir.write("out/OUT.TIF", older);
    ASSERT_EQ(::mkdir(hostFile("X092264.BM").c_str(), 0755), 0);
    const FileRun r = convertTo(25, 0, "D:\\OUT.TIF", 7, 1, nullptr, 1);
    EXPECT_TRUE(r.messages == 1 && photographWas(0, 6));
    EXPECT_EQ(read("OUT.TIF"), bytesOf(older));
    EXPECT_EQ(folder(), (std::vector<std::string>{"OUT.TIF", "X092264.BM"}));
}

// A child converts to OUT.TIF over an older file and is killed at a random moment of
// the conversion: under the name there is the older file or the whole new one, never
// anything else; what the killed run left beside it goes at the next start.
TEST_F(Saves, AKillAtAnyMomentLeavesTheOlderFileOrTheCompleteNewOne) {
    bootMode(settings::Adapter::cga, 0);
    drawPicture();
    const std::string older = "the older picture";
    auto convertInChild = [&]() -> pid_t {
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const FileRun r = convertTo(25, 1, "D:\\OUT.TIF");
            dos::settle_files();  // the pass shows the picture and waits
            ::_exit(r.error);
        }
        return pid;
    };
    // One whole run gives the complete file and the time a conversion takes.
    dir.write("out/OUT.TIF", older);
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = convertInChild();
    int status = 0;
    ::waitpid(whole, &status, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Bytes complete = read("OUT.TIF");
    ASSERT_GT(complete.size(), 320u * 200 / 2);
    ASSERT_NE(complete, bytesOf(older));

    std::mt19937 random(23);
    const long span = std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 11 / 10;
    int midWrite = 0;
    for (int run = 0; run < 60; ++run) {
        dir.write("out/OUT.TIF", older);
        // Most kills within the time of a whole run; the last ones up to three times
        // as late, should the machine be slower meanwhile.
        const long after = std::uniform_int_distribution<long>(run < 50 ? 0 : span, run < 50 ? span : 3 * span)(random);
        const pid_t pid = convertInChild();
        const timespec pause{after / 1000000, after % 1000000 * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const Bytes found = read("OUT.TIF");
        EXPECT_TRUE(found == bytesOf(older) || found == complete) << "killed after " << after << " us: " << found.size() << " bytes";
        // Killed while writing: its data was left beside the name.
        bool leftBeside = false;
        for (const auto& e : std::filesystem::directory_iterator(out)) leftBeside |= e.path().filename().string()[0] == '.';
        midWrite += leftBeside;
    }
    EXPECT_GT(midWrite, 0);  // some kills fell while the file was written
    dos::init(program_file().c_str());  // the next start
    EXPECT_EQ(folder(), std::vector<std::string>{"OUT.TIF"});
}

// The program itself under "ulimit -f 40": "Make the Tessarix" from the editor to
// OUT.TIF over an older file (the overwrite question answered Yes) ends in message 2,
// the older file whole and nothing beside it.
TEST(SavesOfTheProgram, ASizeLimitIsAFullDiskForAnOutput) {
    TempDir dir;
    copy_program_to(dir.file("QMX_DEMO.EXE"));
    Config c = settings_for_mode(5, 16);
    c.outputFormat = 25;
    c.toPrinter = 0;
    c.sound = 0;
    write_settings_file(dir, c);
    const std::string older = "the older picture";
    dir.write("OUT.TIF", older);
    dir.write("script.txt", program_script("key Esc\nkey Down x8\nkey Enter\nclick 120 60\nclick 300 200\n" +
                                           std::string("key Esc\nkey Down x6\nkey Enter\ntype \"OUT\"\nkey Enter\n") +
                                           "key Enter\nsnap failed.png\nkey Enter\n"));
    CaughtFile snapshot(dir.file("failed.png"));  // a picture of dots takes more than the limit
    const ProgramRun run =
        run_program(under_file_size_limit(40, {dir.file("QMX_DEMO.EXE")}),
                    {{"QMX_INPUT", dir.file("script.txt")}, {"QMX_SNAPSHOTS", dir.path()}},
                    dir.path());
    EXPECT_EQ(run.exit_code, 3) << run.err;  // the script ends in the editor
    snapshot.keep();
    const std::optional<PngImage> message = read_png(dir.file("failed.png"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(screen_text::shows(*message, "write the file.  "));
    EXPECT_EQ(dir.read("OUT.TIF"), older);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

}  // namespace
