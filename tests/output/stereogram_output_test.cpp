// Whole stereogram passes with output: a picture painted in the test is converted and
// sent to a disk file or through each kind of port, then checked by Ghostscript, by
// the bytes each way, and by what the user is told when the output fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "platform/dos/dos.h"
#include "engine/stereo.h"
#include "output/channel.h"
#include "output/formats.h"
#include "ui/messages.h"
#include "tests/output/ghostscript.h"
#include "tests/output/output_fixture.h"
#include "tests/support/level_picture.h"
#include "tests/support/pass_memory.h"
#include "tests/support/screen_text.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr unsigned seed = 1993;

// A printer format, the host file its disk file D:\OUT becomes with the default
// extension, and the name the job's title gives it (the extension as the table has it).
struct PrinterFormat {
    int format;
    const char* file;
    const char* name;
};
// The printer formats whose disk files must hold what the printer gets.
const PrinterFormat printerFormats[] = {
    {21, "OUT.PS", "D:\\OUT.ps"},
    {22, "OUT.CPS", "D:\\OUT.cps"},
};

class StereogramOutputTest : public OutputTest {
protected:
    // 640 x 480 x 16 with the level picture on the screen; no mouse, so that no pointer
    // lies over the snapshots.
    void start(const std::map<int, std::string>& ports, uint32_t heapKb = 640) {
        Machine m;
        m.mode = 5;
        m.heapKb = heapKb;
        m.mouse = settings::MouseKind::none;
        bootWith(ports, m);
        config.port = LPT1;
        draw_level_picture();
        picture = screen();
    }
    static Bytes screen() {
        const vga::Geometry& g = vga::geometry();
        return Bytes(vga::pixels(), vga::pixels() + g.width * g.height);
    }
    // One pass with the same random dots every time; interocular choice 1.
    static void make(int format, int toPrinter, int fusionDots = 0, int monochrome = 0) {
        ColorMap map;
        setDefaultColorMap(map, 16);
        map.relative = 0;
        std::srand(seed);
        freshDotIndex = 0;
        makeStereogram(0, 0, screen_width(), screen_height(), 0, map, format, monochrome, fusionDots, 1, toPrinter, 1);
    }
    // The script that names the disk file D:\OUT, then takes the key after the result.
    static std::string toDisk(const std::string& then = "key Enter\n") { return "type \"D:\\\\OUT\"\nkey Enter\n" + then; }
    // A script line that photographs the screen into the test's folder.
    std::string snap(const std::string& name) const { return "snap " + dir.file(name) + "\n"; }
    bool shot(const std::string& name, const std::string& text) const {
        const std::optional<PngImage> image = read_png(dir.file(name));
        return image && screen_text::shows(*image, text);
    }
    Bytes picture;
};

// The job with the title line that names the file made empty, as a printer gets it.
std::string asPrinted(std::string job, const std::string& name) {
    const std::string title = "%%Title: " + name + "\r\n";
    const std::size_t at = job.find(title);
    if (at != std::string::npos) job.replace(at, title.size(), "%%Title: \r\n");
    return job;
}

TEST_F(StereogramOutputTest, ADiskFileHoldsWhatThePrinterGets) {
    // The same picture and dots, once to a disk file and once to a printer on a file
    // port: the bytes are the same but for the title, which names the disk file.
    for (const PrinterFormat& f : printerFormats) {
        for (int dots : {0, 1}) {
            start({{LPT1, dir.file("lpt1.prn")}});
            script(toDisk());
            make(f.format, 0, dots);
            const Bytes onScreen = screen();
            const std::string disk = dir.read(f.file);
            ASSERT_FALSE(disk.empty()) << f.format;
            EXPECT_NE(disk.find(std::string("%%Title: ") + f.name + "\r\n"), std::string::npos) << f.format;
            start({{LPT1, dir.file("lpt1.prn")}});
            script("key Enter\n");
            make(f.format, 1, dots);
            EXPECT_TRUE(screen() == onScreen) << f.format;
            EXPECT_TRUE(dir.read("lpt1.prn") == asPrinted(disk, f.name)) << f.format << " " << dots;
            std::filesystem::remove(dir.file(f.file));
        }
    }
}

TEST_F(StereogramOutputTest, GhostscriptDrawsTheStereogramThatIsShown) {
    // Read back, each job holds the stereogram left on the screen: picture column x is
    // image row x, and its pixels from the bottom row up are the row's samples (480 of
    // them: 60 bytes of eight, or 240 bytes of two).
    for (const PrinterFormat& f : printerFormats) {
        start({});
        script(toDisk());
        make(f.format, 0);
        const Bytes dots = screen();
        const bool colour = f.format == 22;
        ImagePlacement at;
        at.samples = 480;
        at.rows = 640;
        const std::optional<Rendered> page = render_with_ghostscript(dir.file(f.file), "ppmraw", at, dir.file("page.ppm"));
        ASSERT_TRUE(page.has_value());
        auto numberAt = [&](int x, int s) { return static_cast<int>(dots[static_cast<std::size_t>(479 - s) * 640 + x]); };
        if (colour) {
            // In RGB, as the screen showed it: one colour a colour number, black black,
            // white paper, nearer the screen than the negative.
            EXPECT_COLOURS_AS_SHOWN(judge_colour_page(*page, at, numberAt, [](int v) { return vga::rgb_of(static_cast<uint8_t>(v)); }),
                                    "colour");
            continue;
        }
        int wrong = 0;
        for (int x = 0; x < 640; ++x)
            for (int s = 0; s < 480; ++s) {
                const unsigned want = numberAt(x, s) & 1 ? 0 : 255;
                for (int c = 0; c < 3; ++c) wrong += page->at(at.x(s), at.y(x), c) != want;
            }
        EXPECT_EQ(wrong, 0) << f.format;
    }
}

// The messages of a pass in order, each with whether the program saw its output file on
// the disk (through DOS) while it was up.
std::vector<std::pair<int, bool>> messagesSeen;
std::string outputOnDos;
void recordMessage(int number) {
    dos::FindData found;
    messagesSeen.emplace_back(number, dos::findfirst(outputOnDos.c_str(), &found, 0) == 0);
}

// The names in a folder that a pass to D:\OUT may leave: the file and the bit map
// writers' temporary file.
std::vector<std::string> outputFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("OUT.", 0) == 0 || name.rfind("X092264", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST_F(StereogramOutputTest, WithoutMemoryForThePassNoFormatLeavesAFileOnTheDisk) {
    // Room for two and a half strip buffers: the file is created and the driver opened,
    // then the pass finds too little memory. Message 0 is the one message, shown while
    // the file is still there; the driver's finish closes it, and it is removed as a
    // failed write's file is, in every format that can go to a disk.
    start({});
    const uint32_t tight = heapKbFor(2.5);
    for (int format = 1; format < output_format_count; ++format) {
        const std::string what = outputFormats[static_cast<std::size_t>(format)].label;
        start({}, tight);
        std::string extension = outputFormats[static_cast<std::size_t>(format)].extension;
        for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        outputOnDos = "D:\\OUT." + extension;
        script(toDisk(""));  // no key at the end: nothing is shown, so none is waited for
        messagesSeen.clear();
        set_message_handler(recordMessage);
        make(format, 0);
        set_message_handler(nullptr);
        EXPECT_EQ(messagesSeen, (std::vector<std::pair<int, bool>>{{0, true}})) << what;
        EXPECT_EQ(outputFilesIn(dir.path()), std::vector<std::string>{}) << what;
        EXPECT_TRUE(screen() == picture) << what;  // nothing shown
    }
}

TEST_F(StereogramOutputTest, APrinterThatStopsReadingIsAbandonedWithMessage25) {
    // The command takes 5000 bytes and ends. After the time-out, question 4; "No": the
    // remaining strips are still made and shown, nothing more is sent, message 25.
    start({{LPT1, dir.file("lpt1.prn")}});
    script("key Enter\n");
    make(22, 1);
    const Bytes complete = screen();
    const std::string whole = dir.read("lpt1.prn");
    start({{LPT1, "|head -c 5000 > '" + dir.file("got") + "'"}});
    script(snap("q4.png") + "key Tab\nkey Enter\n" + snap("m25.png") + "key Enter\nkey Enter\n");
    make(22, 1);
    EXPECT_TRUE(screen() == complete);
    EXPECT_TRUE(shot("q4.png", "not responding  "));
    EXPECT_TRUE(shot("m25.png", "User aborted, so  "));
    bios::stop();  // the command has ended; its file is complete
    EXPECT_TRUE(dir.read("got") == whole.substr(0, 5000));
}

TEST_F(StereogramOutputTest, ASerialPrinterWithXonXoffGetsTheWholeJob) {
    // COM1 is a pseudo-terminal whose printer reads 20000 bytes, sends XOFF, waits until
    // nothing more comes, and sends XON.
    start({{LPT1, dir.file("lpt1.prn")}});
    script("key Enter\n");
    make(21, 1, 1);
    const std::string whole = dir.read("lpt1.prn");
    Pty pty;
    start({{COM1, pty.slave()}});
    config.port = COM1;
    config.handshake = handshakeXonXoff;
    XonXoffPrinter printer(pty, 20000, whole.size());
    script("key Enter\n");
    make(21, 1, 1);
    printer.join();
    EXPECT_TRUE(printer.got == whole) << printer.got.size() << " of " << whole.size();
    EXPECT_GE(printer.whenQuiet, 20000u);
    EXPECT_LT(printer.whenQuiet, whole.size());
}

TEST_F(StereogramOutputTest, PortsThatCannotPrint) {
    // A printer not plugged in and a command that fails at once. Either the port is not
    // ready at the start or the first byte times out: question 4, "Yes" goes on (and on
    // a parallel port the next failed byte asks again at once), "No" abandons the
    // printer: the picture is still made and shown, then message 25.
    for (const std::string port : {"/dev/qmx-no-such-lp", "|exit 3"}) {
        start({{LPT1, port}});
        script("key Enter\n" + snap("q4.png") + "key Tab\nkey Enter\n" + snap("m25.png") + "key Enter\nkey Enter\n");
        make(22, 1);
        EXPECT_TRUE(shot("q4.png", "not responding  ")) << port;
        EXPECT_TRUE(shot("m25.png", "output is not complete  ")) << port;
        EXPECT_FALSE(screen() == picture) << port;  // the stereogram was shown
    }
    // Declined at the start: nothing is converted.
    start({{LPT1, "/dev/qmx-no-such-lp"}});
    script("key Tab\nkey Enter\n");
    make(21, 1);
    EXPECT_TRUE(screen() == picture);
}

TEST_F(StereogramOutputTest, WithoutAPortThereIsNoOutput) {
    struct Case {
        std::map<int, std::string> ports;
        std::string text;
    };
    const Case cases[] = {
        {{}, "to be any LPT ports  "},                               // message 21
        {{{COM2, dir.file("com2.out")}}, "port apparently does  "},  // message 22: LPT1 is configured
    };
    for (const Case& c : cases) {
        start(c.ports);
        script(snap("m.png") + "key Enter\n");
        make(21, 1);
        EXPECT_TRUE(shot("m.png", c.text)) << c.text;
        EXPECT_TRUE(screen() == picture) << c.text;
    }
}

TEST_F(StereogramOutputTest, AFileThatCannotBeCreatedIsSaidAndTheSelectorComesBack) {
    start({});
    script("type \"D:\\\\NO\\\\OUT\"\nkey Enter\n" + snap("m3.png") + "key Enter\n" + snap("again.png") + "key Esc\n");
    make(21, 0);
    EXPECT_TRUE(shot("m3.png", "create that file  "));
    EXPECT_TRUE(shot("again.png", "Select a File"));
    EXPECT_TRUE(screen() == picture);
    EXPECT_FALSE(std::filesystem::exists(dir.file("NO")));
}

TEST_F(StereogramOutputTest, AFullDiskGivesMessage2AfterThePictureAndLeavesNoFile) {
    // In a child process whose files may not grow beyond 150000 bytes (with SIGXFSZ
    // ignored, a write beyond it fails as on a full disk): the colour job needs twice
    // that. Shown in monochrome, the stereogram's snapshot stays well below the limit.
    start({});
    const std::string job = dir.file("OUT.CPS");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{150000, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        script(toDisk(snap("m2.png") + "key Enter\nkey Enter\n"));
        make(22, 0, 0, 1);
        _exit(std::filesystem::exists(job) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);  // the partial file was deleted
    EXPECT_FALSE(std::filesystem::exists(job));
    EXPECT_TRUE(shot("m2.png", "write the file.  "));
    // Behind the message lies the stereogram in black and white, not the picture.
    const std::optional<PngImage> image = read_png(dir.file("m2.png"));
    ASSERT_TRUE(image.has_value());
    int pictureColours = 0;
    for (uint32_t rgb : image->rgb)
        for (uint8_t c : {3, 6, 13}) pictureColours += rgb == vga::rgb_of(c);
    EXPECT_EQ(pictureColours, 0);
}

}  // namespace
