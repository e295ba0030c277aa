// What goes wrong: bad usage (exit 2), pictures that cannot be read and outputs that
// cannot be written (exit 1, one line naming the file, nothing written), and a batch
// that goes on past its bad files.
#include <zlib.h>

#include "tests/cli/cli_fixture.h"

namespace {

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// A PNG header (signature and IHDR with a correct CRC) claiming the given size, and no
// picture data.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string chunk = "IHDR";
    for (uint32_t v : {w, h})
        for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>(v >> shift & 0xFF);
    chunk += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    std::string s = "\x89PNG\r\n\x1A\n";
    s += std::string("\x00\x00\x00\x0D", 4) + chunk;
    for (int shift : {24, 16, 8, 0}) s += static_cast<char>(crc >> shift & 0xFF);
    return s;
}

struct UsageCase {
    std::vector<std::string> args;
    const char* says;
};

TEST_F(Cli, BadUsageIsOneLineAndExitTwo) {
    dir.write("a.pgm", pgm(64, 64, [](int, int) { return 0; }));
    dir.write("b.pgm", pgm(64, 64, [](int, int) { return 0; }));
    dir.write("screen.pgm", pgm(640, 480, [](int, int) { return 0; }));
    dir.write("cga.pgm", pgm(320, 200, [](int, int) { return 0; }));
    const UsageCase cases[] = {
        {{"screen.pgm", "-o", "x.png", "--strip", "48"}, "tessarix: screen.pgm: --strip 48 does not divide the 640-pixel screen"},
        {{"screen.pgm", "-o", "x.tif", "--strip", "56"}, "does not divide"},
        {{"cga.pgm", "-o", "x.png", "--strip", "24"}, "the 320-pixel screen; it takes 8, 16, 32, 40, 64, 80\n"},
        {{"a.pgm", "-o", "x.png", "--depth-fraction", "1"}, "--depth-fraction must be a number between 0 and 1"},
        {{"a.pgm", "-o", "x.png", "--depth-fraction", "0"}, "--depth-fraction must be"},
        {{"a.pgm", "-o", "x.png", "--depth-fraction", "quarter"}, "--depth-fraction must be"},
        {{"a.pgm", "-o", "x.png", "--depth", "5", "--depth-fraction", "0.3"}, "give one of them"},
        {{"a.pgm", "-o", "x.png", "--frobnicate"}, "unknown option --frobnicate"},
        {{"a.pgm", "-o", "x.png", "-Z"}, "unknown option -Z"},
        {{"a.pgm"}, "no output"},
        {{"-o", "x.png"}, "no input"},
        {{"a.pgm", "-o", "x.png", "--strip", "12"}, "multiple of 8"},
        {{"a.pgm", "-o", "x.png", "--strip", "88"}, "--strip must be"},
        {{"a.pgm", "-o", "x.png", "--quantum", "3"}, "--quantum"},
        {{"a.pgm", "-o", "x.png", "--size", "10x"}, "--size"},
        {{"a.pgm", "-o", "x.png", "--levels", "1,2,x"}, "--levels"},
        {{"a.pgm", "-o", "x.png", "--seed"}, "needs a value"},
        {{"a.pgm", "-o", "x.foo"}, "cannot tell the format"},
        {{"a.pgm", "-o", "x.png", "--format", "gif"}, "unknown format"},
        {{"a.pgm", "b.pgm", "-o", "-"}, "standard output"},
        {{"-", "-", "-o", "d/"}, "only once"},
        {{"a.pgm", "sub/a.pgm", "-o", "d/"}, "would both be written"},
        {{"a.pgm", "-o", "x.png", "--invert=yes"}, "takes no value"},
    };
    for (const UsageCase& c : cases) {
        const ProgramRun run = tessarix(c.args);
        EXPECT_EQ(run.exit_code, 2) << c.says;
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(exists("x.png") || exists("x.tif") || exists("d")) << c.says;
    }
}

// Each bad file gets one line naming it and its fault; the good ones are converted;
// nothing is left of the bad ones, and no temporary file of any.
TEST_F(Cli, ABatchGoesOnPastItsBadFiles) {
    dir.write("good1.pgm", pgm(640, 480, [](int x, int) { return x / 3; }));
    dir.write("good2.pgm", pgm(300, 200, [](int, int y) { return y; }));
    std::string damaged = pngHeader(64, 64);
    damaged += std::string("\x00\x00\x00\x10IDATgarbagegarbage1234", 24);
    dir.write("damaged.png", damaged);
    dir.write("huge.png", pngHeader(100000, 100000));
    dir.write("empty.pgm", "P5\n0 0\n255\n");
    dir.write("short.pgm", "P5\n64 64\n255\n" + std::string(100, '\x10'));
    dir.write("broken.pcx", std::string("\x0A\x05\x01\x04", 4) + std::string(40, '\xFF'));
    dir.write("text.png", "hello, not a picture\n");
    dir.write("folder.pgm/inside", "");
    struct Bad {
        const char* file;
        const char* fault;
    };
    const Bad bad[] = {{"damaged.png", "damaged PNG"}, {"huge.png", "100000 x 100000"}, {"empty.pgm", "no pixels"},
                       {"short.pgm", "ends early"}, {"broken.pcx", ""}, {"text.png", "not a PNG, PGM, PPM, PCX, JPEG or TIFF"},
                       {"missing.png", "cannot open"}, {"folder.pgm", "is a folder"}};
    std::vector<std::string> args = {"good1.pgm"};
    for (const Bad& b : bad) args.push_back(b.file);
    args.insert(args.end(), {"good2.pgm", "-o", "out/", "-j", "3"});
    const ProgramRun run = tessarix(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(lines(run.err), static_cast<int>(std::size(bad))) << run.err;
    for (const Bad& b : bad) {
        const std::string start = std::string("tessarix: ") + b.file + ": ";
        const std::size_t at = run.err.find(start);
        ASSERT_NE(at, std::string::npos) << start << "\n" << run.err;
        const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
        EXPECT_NE(line.find(b.fault), std::string::npos) << b.fault << "\n" << line;
    }
    std::vector<std::string> made = folder("out");
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"good1.png", "good2.png"}));
}

// An output that cannot be written is the file's fault, and no partial file stays.
TEST_F(Cli, UnwritableOutput) {
    dir.write("a.pgm", pgm(64, 64, [](int, int) { return 0; }));
    const ProgramRun run = tessarix({"a.pgm", "-o", "/proc/tessarix-test.png"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(lines(run.err), 1);
    EXPECT_NE(run.err.find("tessarix: a.pgm: cannot write /proc/tessarix-test.png"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// Converted in parallel, each file gives the bytes it gives alone.
TEST_F(Cli, ParallelGivesTheSameBytesAsOneAtATime) {
    std::vector<std::string> args;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "m" + std::to_string(i) + ".pgm";
        dir.write(name, pgm(640, 480, [i](int x, int y) { return (x * (i + 1) + y) % 256; }));
        args.push_back(name);
    }
    args.insert(args.end(), {"-o", "all/", "-j", "3", "--seed", "5"});
    ASSERT_EQ(tessarix(args).exit_code, 0);
    for (int i = 0; i < 6; ++i) {
        const std::string n = "m" + std::to_string(i);
        ASSERT_EQ(tessarix({n + ".pgm", "-o", n + ".png", "--seed", "5"}).exit_code, 0);
        EXPECT_EQ(dir.read("all/" + n + ".png"), dir.read(n + ".png")) << n;
    }
}

// On a terminal the batch shows its progress; in a pipe it stays quiet.
TEST_F(Cli, ProgressBarOnlyOnATerminal) {
    for (const char* n : {"p1.pgm", "p2.pgm", "p3.pgm"}) dir.write(n, pgm(320, 200, [](int x, int) { return x % 256; }));
    const std::string command = std::string(QMX_TESSARIX) + " p1.pgm p2.pgm p3.pgm -o bar/";
    const ProgramRun onTerminal = run_program({"/usr/bin/script", "-qec", command, "/dev/null"}, {}, dir.path());
    EXPECT_EQ(onTerminal.exit_code, 0);
    EXPECT_NE(onTerminal.out.find("3/3"), std::string::npos) << onTerminal.out;
    // The bar leaves one line that sums the batch up.
    EXPECT_NE(onTerminal.out.find("tessarix: 3 converted, 0 failed, "), std::string::npos) << onTerminal.out;
    const ProgramRun inPipe = tessarix({"p1.pgm", "p2.pgm", "p3.pgm", "-o", "quiet/"});
    EXPECT_EQ(inPipe.exit_code, 0);
    EXPECT_EQ(inPipe.err, "");
}

}  // namespace

namespace {

// An output that exists already is replaced by the whole new file, in a batch as for one
// file, with no temporary file left beside it; a folder of the output's name is kept and
// gets the picture inside.
TEST_F(Cli, ExistingOutputsAreReplacedWhole) {
    for (const char* n : {"e1.pgm", "e2.pgm", "e3.pgm"}) dir.write(n, pgm(320, 200, [](int x, int y) { return (x + y) % 256; }));
    dir.write("one.png", "an older file, not a picture");
    dir.write("many/e1.png", "older");
    dir.write("many/e3.png", "older too");
    ASSERT_EQ(tessarix({"e1.pgm", "-o", "one.png", "--seed", "3"}).exit_code, 0);
    ASSERT_EQ(tessarix({"e1.pgm", "e2.pgm", "e3.pgm", "-o", "many/", "--seed", "3"}).exit_code, 0);
    ASSERT_EQ(tessarix({"e1.pgm", "-o", "fresh.png", "--seed", "3"}).exit_code, 0);
    EXPECT_EQ(dir.read("one.png"), dir.read("fresh.png"));
    EXPECT_EQ(dir.read("many/e1.png"), dir.read("fresh.png"));
    for (const char* n : {"many/e2.png", "many/e3.png"}) EXPECT_TRUE(read_png(file(n)).has_value()) << n;
    std::vector<std::string> top = folder("."), many = folder("many");
    std::sort(top.begin(), top.end());
    std::sort(many.begin(), many.end());
    EXPECT_EQ(top, (std::vector<std::string>{"e1.pgm", "e2.pgm", "e3.pgm", "fresh.png", "many", "one.png"}));
    EXPECT_EQ(many, (std::vector<std::string>{"e1.png", "e2.png", "e3.png"}));

    dir.write("taken.png/inside", "kept");
    ASSERT_EQ(tessarix({"e1.pgm", "-o", "taken.png", "--seed", "3"}).exit_code, 0);
    EXPECT_EQ(dir.read("taken.png/inside"), "kept");
    EXPECT_EQ(dir.read("taken.png/e1.png"), dir.read("fresh.png"));
}

}  // namespace

namespace {

// Writes that fail: a full device behind standard output, a limit on the size of files.
// One line naming the input and the fault, exit 1, and no file left behind.
TEST_F(Cli, WritesThatFail) {
    dir.write("a.pgm", pgm(640, 480, [](int x, int) { return x % 256; }));
    const std::string program = QMX_TESSARIX;
    const ProgramRun full = run_program({"/bin/sh", "-c", "exec '" + program + "' a.pgm -o - > /dev/full"}, {}, dir.path());
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_EQ(lines(full.err), 1) << full.err;
    EXPECT_NE(full.err.find("tessarix: a.pgm: cannot write to standard output: No space left on device"), std::string::npos)
        << full.err;
    // 64 blocks of 512 bytes are far less than the 150 KB the PNG takes.
    const ProgramRun limited =
        run_program({"/bin/sh", "-c", "ulimit -f 64; exec '" + program + "' a.pgm -o out.png"}, {}, dir.path());
    EXPECT_EQ(limited.exit_code, 1);
    EXPECT_EQ(lines(limited.err), 1) << limited.err;
    EXPECT_NE(limited.err.find("tessarix: a.pgm: cannot write out.png: File too large"), std::string::npos) << limited.err;
    EXPECT_EQ(folder("."), std::vector<std::string>{"a.pgm"});
    // A driver's file in the work folder meets the limit too, while standard output is a
    // pipe: the driver's own failure, and nothing on standard output.
    const ProgramRun driver =
        run_program({"/bin/sh", "-c", "ulimit -f 20; exec '" + program + "' a.pgm -f ps -o -"}, {}, dir.path());
    EXPECT_EQ(driver.exit_code, 1);
    EXPECT_EQ(lines(driver.err), 1) << driver.err;
    EXPECT_NE(driver.err.find("tessarix: a.pgm: the output could not be written"), std::string::npos) << driver.err;
    EXPECT_EQ(driver.out.size(), 0u);
}

// A picture is not written to a terminal (a hint says what to do instead, exit 2); a
// reader that closes its pipe early ends the run without a word.
TEST_F(Cli, TerminalsAndClosedPipes) {
    dir.write("a.pgm", pgm(640, 480, [](int x, int) { return x % 256; }));
    const std::string program = QMX_TESSARIX;
    for (const char* output : {"-", "/dev/stdout"}) {
        const ProgramRun onTerminal =
            run_program({"/usr/bin/script", "-qec", program + " a.pgm -o " + output + "; echo status $?", "/dev/null"}, {}, dir.path());
        EXPECT_NE(onTerminal.out.find("will not write a picture to a terminal"), std::string::npos) << onTerminal.out;
        EXPECT_NE(onTerminal.out.find("status 2"), std::string::npos) << onTerminal.out;
        EXPECT_EQ(onTerminal.out.find("PNG"), std::string::npos);
    }
    for (const char* args : {"a.pgm -o -", "a.pgm -o - --format tif", "a.pgm -o x.png --reveal -"}) {
        const ProgramRun closed =
            run_program({"/bin/sh", "-c", "'" + program + "' " + args + " | true"}, {}, dir.path());
        EXPECT_EQ(closed.err, "") << args;
    }
}

// One worker converts file after file to a driver's format: every one of them, each as
// it comes out alone, with handles for a few files open at a time, and the work folder
// goes when the run ends.
TEST_F(Cli, AWorkerConvertsAnyNumberOfFiles) {
    std::vector<std::string> args;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "w" + std::to_string(i) + ".pgm";
        dir.write(name, pgm(320, 200, [i](int x, int y) { return (x + y * i) % 256; }));
        args.push_back(name);
    }
    dir.write("tmp/.keep", "");
    args.insert(args.end(), {"-o", "out/", "--format", "pcx", "-j", "1", "--seed", "8"});
    args.insert(args.begin(), QMX_TESSARIX);
    // With few file handles: each conversion gives back the ones it took.
    std::string command = "ulimit -n 16; exec";
    for (const std::string& a : args) command += " '" + a + "'";
    const ProgramRun run = run_program({"/bin/sh", "-c", command}, {{"TMPDIR", file("tmp")}}, dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(folder("out").size(), 30u);
    EXPECT_EQ(folder("tmp"), std::vector<std::string>{".keep"});
    ASSERT_EQ(tessarix({"w29.pgm", "-o", "w29.pcx", "--seed", "8"}).exit_code, 0);
    EXPECT_EQ(dir.read("out/w29.pcx"), dir.read("w29.pcx"));
}

}  // namespace
