// The settings file QMX_DEMO.CFG: files built here byte by byte are loaded, refused or
// corrected as the record's rules say; saves always write a whole record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/program.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/settings.h"
#include "setup/config_file.h"
#include "tests/setup/config_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/message_log.h"
#include "video/video_modes.h"

namespace {

const std::string warning =
    "WARNING: Your configuration file QMX_DEMO.CFG cannot be correctly read.\n"
    "Press any key to continue with the default configuration.\n"
    "(This message will go away if you delete the file)\n";

struct AdapterDefaults {
    int adapter;
    unsigned mode;
    unsigned quantumShift;
};

// The default record of a machine with that adapter, written out field by field.
Bytes default_image(const AdapterDefaults& a) {
    Bytes b(90, 0);
    const char header[] = "Tessarix Workshop configuration file.\r\n\x1a";
    std::memcpy(b.data(), header, sizeof header - 1);
    put16(b, 42, 116);
    put16(b, 44, 90);
    for (int i = 0; i < 16; ++i) b[48 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    put16(b, 64, a.quantumShift);
    put16(b, 66, 1);    // relative levels
    put16(b, 68, 1);    // use mouse
    put16(b, 70, a.mode);
    put16(b, 72, 11);   // HP Laserjet
    put16(b, 74, 1);    // scale to fit
    put16(b, 76, 1);    // fusion dots
    put16(b, 78, 1);    // to printer
    put16(b, 80, 0);    // LPT1
    put16(b, 82, 3);    // handshake Both
    put16(b, 84, 1);    // interocular choice 1
    put16(b, 86, 0);    // multicolour
    put16(b, 88, 1);    // sound
    seal(b, 90);
    return b;
}

const AdapterDefaults vga{9, 5, 0};

class ConfigTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        use_adapter(vga.adapter);
        bios::flush_keys();
    }
    void write_file(const Bytes& b) const { c_drive.write("QMX_DEMO.CFG", std::string(b.begin(), b.end())); }
    // The settings file on the host once the program waits again after the save.
    Bytes saved_file() const {
        dos::settle_files();
        std::string s = c_drive.read("QMX_DEMO.CFG");
        return Bytes(s.begin(), s.end());
    }

    struct Load {
        int result;
        std::string out;
        bool key_taken;
        Config config;
    };
    // Loads with one key waiting, as a user who will answer the warning.
    static Load load() {
        bios::flush_keys();
        bios::push_key({' ', 0x39});
        testing::internal::CaptureStdout();
        Load l{};
        l.result = loadConfig(l.config);
        l.out = testing::internal::GetCapturedStdout();
        l.key_taken = !bios::key_available();
        bios::flush_keys();
        return l;
    }
};

TEST_F(ConfigTest, DefaultsFollowTheAdapter) {
    const AdapterDefaults cases[] = {vga, {3, 4, 0}, {4, 3, 1}, {7, 6, 1}, {1, 0, 1}};
    for (const auto& a : cases) {
        use_adapter(a.adapter);
        Config c;
        setConfigDefaults(c);
        EXPECT_EQ(image_of(c), default_image(a)) << "adapter " << a.adapter;
    }
}

TEST_F(ConfigTest, ChecksumCoversTheStoredBytes) {
    Config c;
    setConfigDefaults(c);
    Bytes b = default_image(vga);
    EXPECT_EQ(configChecksum(c), get16(b, 46));
    c.recordSize = 48;
    put16(b, 44, 48);
    seal(b, 48);
    EXPECT_EQ(configChecksum(c), get16(b, 46));
}

TEST_F(ConfigTest, NoFileGivesTheDefaultsSilently) {
    Load l = load();
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.out, "");
    EXPECT_FALSE(l.key_taken);
    EXPECT_EQ(image_of(l.config), default_image(vga));
}

TEST_F(ConfigTest, AcceptedFiles) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes custom = default_image(vga);
    put16(custom, 84, 2);  // interocular choice 2
    put16(custom, 88, 0);  // no sound
    custom[48 + 3] = 9;    // colour 3 at level -7
    seal(custom, 90);
    Bytes version1 = default_image(vga);
    put16(version1, 42, 1);
    seal(version1, 90);
    Bytes short48 = default_image(vga);
    short48.resize(48);
    put16(short48, 44, 48);
    seal(short48, 48);
    Bytes disk_format = default_image(vga);
    put16(disk_format, 72, 24);  // TIFF goes to a file
    put16(disk_format, 78, 0);
    seal(disk_format, 90);
    const Case cases[] = {{"defaults", default_image(vga)}, {"custom", custom}, {"version 1", version1},
                          {"48 bytes", short48}, {"disk-only format to disk", disk_format}};
    for (const auto& c : cases) {
        write_file(c.file);
        Load l = load();
        EXPECT_EQ(l.result, 1) << c.name;
        EXPECT_EQ(l.out, "") << c.name;
        EXPECT_FALSE(l.key_taken) << c.name;
        Bytes got = image_of(l.config);
        // What the file holds is taken; the rest keeps its defaults; the next save
        // writes the whole record.
        Bytes want = default_image(vga);
        std::copy(c.file.begin(), c.file.end(), want.begin());
        put16(want, 44, 90);
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST_F(ConfigTest, RefusedFilesGiveTheWarningAndTheDefaults) {
    struct Case {
        const char* name;
        Bytes file;
    };
    auto changed = [](std::size_t at, unsigned value, bool reseal = true) {
        Bytes b = default_image(vga);
        put16(b, 84, 2);  // a valid change that must not survive the refusal
        put16(b, at, value);
        if (reseal) seal(b, 90);
        return b;
    };
    Bytes foreign(90, 'x');
    Bytes shortHeader = default_image(vga);
    shortHeader.resize(40);
    Bytes cut = default_image(vga);
    cut.resize(70);
    Bytes size47 = changed(44, 47);
    seal(size47, 47);
    Bytes size91 = changed(44, 91);
    size91.push_back(0);
    seal(size91, 91);
    Bytes oneByte = default_image(vga);
    oneByte[60] ^= 1;
    const Case cases[] = {
        {"foreign", foreign},
        {"shorter than the header", shortHeader},
        {"cut inside the record", cut},
        {"version 117", changed(42, 117)},
        {"record size 47", size47},
        {"record size 91", size91},
        {"one byte changed", oneByte},
        {"interocular 3", changed(84, 3)},
        {"format 27", changed(72, 27)},
        {"format 27 to disk", [&] {
             Bytes b = changed(78, 0);
             put16(b, 72, 27);
             seal(b, 90);
             return b;
         }()},
        {"disk-only format to the printer", changed(72, 18)},
        {"handshake 4", changed(82, 4)},
        {"quantum shift 40", changed(64, 40)},
    };
    for (const auto& c : cases) {
        write_file(c.file);
        Load l = load();
        EXPECT_EQ(l.result, 0) << c.name;
        EXPECT_EQ(l.out, warning) << c.name;
        EXPECT_TRUE(l.key_taken) << c.name;
        EXPECT_EQ(image_of(l.config), default_image(vga)) << c.name;
    }
}

TEST_F(ConfigTest, ModesAndPortsThisMachineLacksAreReplaced) {
    settings::mutable_for_tests().lpt[1] = c_drive.file("lpt2");
    struct Case {
        const char* name;
        unsigned mode, port;
        unsigned wantMode, wantPort;
        bool mapReset;
    };
    const Case cases[] = {
        {"Hercules mode on VGA", 6, 0, 5, 0, true},
        {"EGA 64K mode on VGA", 3, 0, 5, 0, true},
        {"CGA mode on VGA", 0, 0, 0, 0, false},
        {"missing COM2", 5, 4, 5, 0, false},
        {"existing LPT2", 5, 1, 5, 1, false},
        {"mode past the table", 7, 0, 5, 0, true},
        {"mode 200", 200, 0, 5, 0, true},
        {"port past the list", 5, 7, 5, 0, false},
    };
    for (const auto& c : cases) {
        Bytes b = default_image(vga);
        put16(b, 70, c.mode);
        put16(b, 80, c.port);
        b[48 + 2] = 12;      // a colour map of that machine
        put16(b, 64, 3);
        seal(b, 90);
        write_file(b);
        Load l = load();
        EXPECT_EQ(l.result, 1) << c.name;
        EXPECT_EQ(l.out, "") << c.name;
        EXPECT_EQ(l.config.videoMode, c.wantMode) << c.name;
        EXPECT_EQ(l.config.port, c.wantPort) << c.name;
        EXPECT_EQ(l.config.colorMap.level[2], c.mapReset ? 2 : 12) << c.name;
        EXPECT_EQ(l.config.colorMap.quantumShift, c.mapReset ? 0u : 3u) << c.name;
    }
}

// An on/off field holding more than 1 is on, as every reader of it takes it.
TEST_F(ConfigTest, FlagsAboveOneAreReadAsSet) {
    struct Case {
        const char* name;
        std::size_t at;
        unsigned value;
    } const cases[] = {
        {"sound 2", 88, 2}, {"scale to fit 3", 74, 3}, {"relative levels 2", 66, 2},
        {"mouse 255", 68, 255}, {"monochrome 9", 86, 9}, {"fusion dots 2", 76, 2},
    };
    for (const auto& c : cases) {
        Bytes b = default_image(vga);
        put16(b, 86, 0);
        put16(b, c.at, c.value);
        seal(b, 90);
        write_file(b);
        Load l = load();
        EXPECT_EQ(l.result, 1) << c.name;
        EXPECT_EQ(l.out, "") << c.name;
        Bytes got = image_of(l.config);
        Bytes want = default_image(vga);
        put16(want, 86, 0);
        put16(want, c.at, 1);
        std::copy(b.begin() + 46, b.begin() + 48, want.begin() + 46);  // the file's own checksum
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST_F(ConfigTest, SaveWritesTheWholeRecordOfThisVersion) {
    setConfigDefaults(config);
    ASSERT_EQ(saveConfig(), 1);
    EXPECT_EQ(saved_file(), default_image(vga));

    // A short record of an old version comes back as a whole record of version 116.
    Bytes old = default_image(vga);
    old.resize(48);
    put16(old, 42, 1);
    put16(old, 44, 48);
    seal(old, 48);
    write_file(old);
    ASSERT_EQ(load().result, 1);
    config = load().config;
    config.interocular = 2;
    ASSERT_EQ(saveConfig(), 1);
    Bytes want = default_image(vga);
    put16(want, 84, 2);
    seal(want, 90);
    EXPECT_EQ(saved_file(), want);
    EXPECT_EQ(config.checksum, get16(want, 46));
}

// The 90 bytes always fit the stream's buffer: on a full disk only the close fails, and
// that must give message 12 as a failed write does.
TEST_F(ConfigTest, SaveOnAFullDiskGivesMessage12) {
    setConfigDefaults(config);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit limit{40, 40};
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        shownMessages.clear();
        set_message_handler(recordMessage);
        const int result = saveConfig();
        ::_exit(result == 0 && shownMessages == std::vector<int>{12} ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "message 12 once, the save failed";
}

// The whole program: a damaged file beside it is refused on the text screen before
// graphics starts, and a key continues.
TEST(ConfigAtStartup, DamagedFileIsRefusedWithTheWarning) {
    TempDir dir;
    namespace fs = std::filesystem;
    copy_program_to(dir.file("QMX_DEMO.EXE"));
    Bytes b = default_image(vga);
    b[50] ^= 0x40;
    dir.write("QMX_DEMO.CFG", std::string(b.begin(), b.end()));
    // The one key answers the warning; the run then ends where it next waits.
    dir.write("script.txt", "key Enter\n");
    ProgramRun run = run_program({dir.file("QMX_DEMO.EXE")}, {{"QMX_INPUT", dir.file("script.txt")}}, dir.path());
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(run.out.substr(0, warning.size()), warning);
}

}  // namespace
