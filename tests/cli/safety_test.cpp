// Nothing of the user's is lost: an output that is an input is refused, links and
// devices keep what they are, a run stopped from outside leaves no work folder, and
// input that never ends costs no more memory than its limit.
#include <sys/stat.h>

#include "tests/cli/cli_fixture.h"

namespace {

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

ProgramRun shell(const std::string& script, const std::string& cwd) {
    return run_program({"/bin/sh", "-c", script}, {{"T", QMX_TESSARIX}}, cwd);
}

// Every way of naming an input as the output: the input keeps every byte, the run says
// so on one line naming the file, exit 1; the batch's other file is still converted.
TEST_F(Cli, AnOutputThatIsAnInputIsRefused) {
    const std::string picture = pgm(320, 200, [](int x, int y) { return (x ^ y) & 0xFF; });
    dir.write("sub/keep.png", "");
    dir.write("other.pgm", pgm(320, 200, [](int x, int) { return x; }));
    // The input is a PNG (so that the output's name can be its name) made by tessarix.
    dir.write("source.pgm", picture);
    ASSERT_EQ(tessarix({"source.pgm", "-o", "in.png", "--seed", "1"}).exit_code, 0);
    ASSERT_EQ(tessarix({"source.pgm", "-o", "sub/in.png", "--seed", "1"}).exit_code, 0);
    const std::string original = dir.read("in.png");
    ASSERT_EQ(::link(file("in.png").c_str(), file("hard.png").c_str()), 0);
    ASSERT_EQ(::symlink("in.png", file("soft.png").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        const char* input;  // the file that must be kept
    };
    const Case cases[] = {
        {{"in.png", "-o", "."}, "in.png"},
        {{"in.png", "-o", "./"}, "in.png"},
        {{"sub/in.png", "-o", "sub/"}, "sub/in.png"},
        {{"in.png", "-o", "../" + dir.path().substr(dir.path().find_last_of('/') + 1) + "/in.png"}, "in.png"},
        {{"in.png", "-o", "hard.png"}, "in.png"},
        {{"in.png", "-o", "soft.png"}, "in.png"},
        {{"in.png", "-o", "x.png", "--reveal", "./in.png"}, "in.png"},
        {{"other.pgm", "-o", "x.png", "--pattern", "in.png", "--reveal", "in.png"}, "in.png"},
        {{"in.png", "other.pgm", "-o", "./"}, "in.png"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = tessarix(c.args);
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        EXPECT_EQ(run.exit_code, 1) << what << run.err;
        EXPECT_EQ(lines(run.err), 1) << what << run.err;
        const std::string start = std::string("tessarix: ") + c.args[0] + ": the output ";
        EXPECT_EQ(run.err.rfind(start, 0), 0u) << what << run.err;
        EXPECT_TRUE(dir.read(c.input) == original) << what;
        EXPECT_FALSE(exists("x.png")) << what;
    }
    // The batch's other file went on.
    EXPECT_TRUE(read_png(file("other.png")).has_value());
    struct stat st{};
    ASSERT_EQ(lstat(file("soft.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A symbolic link as the output: its target gets the new file (the older target kept
// until then), the link stays; a link to a file not yet made makes it.
TEST_F(Cli, ASymbolicLinkReplacesItsTarget) {
    dir.write("map.pgm", pgm(320, 200, [](int x, int) { return x; }));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "plain.png", "--seed", "2"}).exit_code, 0);
    dir.write("pictures/target.png", "the older file");
    ASSERT_EQ(::symlink("pictures/target.png", file("link.png").c_str()), 0);
    ASSERT_EQ(::symlink("pictures/new.png", file("dangling.png").c_str()), 0);
    // A relative link's target lies beside the link, not beside the current folder.
    dir.write("pictures/inner.png", "the older file too");
    ASSERT_EQ(::symlink("inner.png", file("pictures/beside.png").c_str()), 0);
    // An absolute one is taken as it is.
    ASSERT_EQ(::symlink(file("far.png").c_str(), file("pictures/far.png").c_str()), 0);
    for (const char* link : {"link.png", "dangling.png", "pictures/beside.png", "pictures/far.png"}) {
        const ProgramRun run = tessarix({"map.pgm", "-o", link, "--seed", "2"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        struct stat st{};
        ASSERT_EQ(lstat(file(link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_TRUE(dir.read("pictures/target.png") == dir.read("plain.png"));
    EXPECT_TRUE(dir.read("pictures/new.png") == dir.read("plain.png"));
    EXPECT_TRUE(dir.read("pictures/inner.png") == dir.read("plain.png"));
    EXPECT_TRUE(dir.read("far.png") == dir.read("plain.png"));
    std::vector<std::string> inside = folder("pictures");
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string>{"beside.png", "far.png", "inner.png", "new.png", "target.png"}));
}

// Killed at any step of giving the new file its name over an older one (strace kills
// the process as it makes the first call of each kind), a run leaves the older file or
// the whole new one under the name, never neither.
TEST_F(Cli, AKillWhileTheNewFileTakesItsNameLeavesTheOlderOrTheNew) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    dir.write("map.pgm", pgm(320, 200, [](int x, int) { return x; }));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "new.png", "--seed", "2"}).exit_code, 0);
    const std::string fresh = dir.read("new.png");
    for (const char* call : {"rename", "renameat2", "linkat", "link", "unlink"}) {
        dir.write("out.png", "the older file");
        const std::string inject = std::string("inject=") + call + ":signal=KILL:when=1";
        run_program({"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", inject, QMX_TESSARIX, "map.pgm", "-o", "out.png", "--seed", "2"},
                    {}, dir.path());
        const std::string now = exists("out.png") ? dir.read("out.png") : "(no file)";
        EXPECT_TRUE(now == "the older file" || now == fresh) << call << ": " << now.substr(0, 20);
    }
}

// A device or a named pipe is written straight through: a link to /dev/stdout gives the
// PNG to standard output, a FIFO to its reader, and each stays what it was.
TEST_F(Cli, DevicesAndPipesAreWrittenStraight) {
    dir.write("map.pgm", pgm(320, 200, [](int x, int) { return x; }));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "plain.png", "--seed", "2"}).exit_code, 0);
    ASSERT_EQ(::symlink("/dev/stdout", file("out.png").c_str()), 0);
    const ProgramRun toStdout = tessarix({"map.pgm", "-o", "out.png", "--seed", "2"});
    ASSERT_EQ(toStdout.exit_code, 0) << toStdout.err;
    EXPECT_TRUE(toStdout.out == dir.read("plain.png")) << toStdout.out.size() << " bytes";
    struct stat st{};
    ASSERT_EQ(lstat(file("out.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
    const ProgramRun fifo = shell("cat pipe > got.png & \"$T\" map.pgm -o pipe --format png --seed 2; s=$?; wait; exit $s", dir.path());
    ASSERT_EQ(fifo.exit_code, 0) << fifo.err;
    EXPECT_TRUE(dir.read("got.png") == dir.read("plain.png"));
    ASSERT_EQ(lstat(file("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Stopped by SIGTERM, SIGINT or SIGHUP while it converts (in a batch of workers or one
// file alone), the run takes its work folders with it. The run is held in the middle by
// a pipe: an input that nobody writes, an output that nobody reads.
TEST_F(Cli, AStoppedRunLeavesNoWorkFolder) {
    std::string inputs;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "s" + std::to_string(i) + ".pgm";
        dir.write(name, pgm(640, 480, [i](int x, int y) { return (x * i + y) & 0xFF; }));
        inputs += name + " ";
    }
    ASSERT_EQ(mkfifo(file("nobody-writes").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(file("nobody-reads").c_str(), 0600), 0);
    struct Case {
        const char* signal;
        int number;
        std::string args;
    };
    const Case cases[] = {
        {"TERM", 15, inputs + "nobody-writes -o out/ --format ps -j 2"},
        {"HUP", 1, "nobody-writes " + inputs + "-o out/ --format ps -j 3"},
        {"INT", 2, "s1.pgm -o nobody-reads --format ps"},
    };
    for (const Case& c : cases) {
        dir.write("tmp/.keep", "");
        // Signalled once a work folder exists and the pipe holds the run; what is left
        // is listed as soon as the run has ended.
        const std::string script = "TMPDIR=$PWD/tmp \"$T\" " + c.args + " 2>/dev/null & pid=$!; n=0; "
                                   "until ls tmp | grep -q tessarix- || [ $n -gt 500 ]; do sleep 0.01; n=$((n+1)); done; "
                                   "sleep 0.2; kill -" + c.signal + " $pid; wait $pid; echo \"status $?\"; ls -A tmp";
        const ProgramRun run = shell(script, dir.path());
        // Ended by the signal itself: 128 + its number.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "status " + std::to_string(128 + c.number)) << c.signal << " " << run.out;
        EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), ".keep\n") << c.signal << " " << run.out;
        run_program({"/bin/rm", "-rf", file("tmp"), file("out")}, {}, dir.path());
    }
}

// Standard input that never ends is refused at the input limit, without taking more
// memory than the limit: under an address-space limit a little above it the run says
// what is wrong with the input rather than running out of memory.
TEST_F(Cli, AnEndlessInputStopsAtTheLimit) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#endif
    const ProgramRun run = shell("ulimit -v 1400000; exec \"$T\" - -o out.png < /dev/zero", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("tessarix: standard input: the file is larger than 1 GiB"), std::string::npos) << run.err;
    EXPECT_FALSE(exists("out.png"));
}

// A PNG whose data goes on far beyond the picture (here a second image-data chunk of
// 1 GiB, a hole in the file) is read only as far as the picture: it converts as the
// picture alone does.
TEST_F(Cli, APngIsReadOnlyAsFarAsThePicture) {
    dir.write("map.pgm", pgm(320, 200, [](int x, int y) { return (x + y) & 0xFF; }));
    ASSERT_EQ(run_program({imagemagick(), file("map.pgm"), file("alone.png")}, {}, dir.path()).exit_code, 0);
    std::string png = dir.read("alone.png");
    const std::size_t iend = png.rfind("IEND");
    ASSERT_NE(iend, std::string::npos);
    // IDAT of 0x40000000 bytes before IEND: its length, its type; the data follows.
    dir.write("long.png", png.substr(0, iend - 4) + std::string("\x40\x00\x00\x00IDAT", 8));
    ASSERT_EQ(::truncate(file("long.png").c_str(), static_cast<off_t>(iend - 4 + 8) + (off_t{1} << 30)), 0);
    {
        FILE* f = std::fopen(file("long.png").c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fwrite("\0\0\0\0\0\0\0\0IEND\xAE\x42\x60\x82", 1, 16, f);  // a CRC that does not fit, and IEND
        std::fclose(f);
    }
    ASSERT_EQ(tessarix({"alone.png", "-o", "a.png", "--seed", "3"}).exit_code, 0);
    const ProgramRun run = tessarix({"long.png", "-o", "b.png", "--seed", "3"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(dir.read("b.png") == dir.read("a.png"));
}

}  // namespace
