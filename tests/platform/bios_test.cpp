#include "platform/bios/bios.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <thread>

#include "platform/host/clock.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "tests/support/temp_dir.h"

namespace {

class BiosTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings::mutable_for_tests() = settings::Settings{};
        vga::set_text_mode();
        bios::start();
    }
    void TearDown() override {
        bios::stop();
        settings::mutable_for_tests() = settings::Settings{};
    }
    void start_with_lpt1(const std::string& sink) {
        bios::stop();
        settings::mutable_for_tests().lpt[0] = sink;
        bios::start();
    }
    // What a print command that finishes on its own has written: read again until it
    // is what is expected or ten seconds have passed.
    static std::string read_when_done(const TempDir& dir, const std::string& name, const std::string& expected) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string got = dir.read(name);
        while (got != expected && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            got = dir.read(name);
        }
        return got;
    }
};

TEST_F(BiosTest, KeyboardBufferHoldsFifteenKeysAndDropsTheSixteenth) {
    for (int i = 0; i < bios::keyboard_buffer_size; ++i)
        EXPECT_TRUE(bios::push_key({static_cast<uint8_t>('a' + i), static_cast<uint8_t>(i)})) << i;
    EXPECT_FALSE(bios::push_key({'!', 0x02}));
    EXPECT_TRUE(bios::key_available());
    for (int i = 0; i < bios::keyboard_buffer_size; ++i) {
        bios::Key k;
        ASSERT_TRUE(bios::take_key(k));
        EXPECT_EQ(k.ascii, 'a' + i);
        EXPECT_EQ(k.scan, i);
    }
    bios::Key k;
    EXPECT_FALSE(bios::take_key(k));
    EXPECT_FALSE(bios::key_available());
    // After emptying, the ring takes 15 again.
    for (int i = 0; i < bios::keyboard_buffer_size; ++i) EXPECT_TRUE(bios::push_key({'x', 0x2D}));
    EXPECT_FALSE(bios::push_key({'x', 0x2D}));
    bios::flush_keys();
    EXPECT_FALSE(bios::key_available());
}

TEST_F(BiosTest, ReadKeyTakesAWaitingKeyAndShiftFlagsAreKept) {
    bios::push_key({0x0D, 0x1C});
    bios::Key k = bios::read_key();
    EXPECT_EQ(k.ascii, 0x0D);
    EXPECT_EQ(k.scan, 0x1C);
    bios::set_shift_flags(bios::left_shift | bios::ctrl);
    EXPECT_EQ(bios::shift_flags(), bios::left_shift | bios::ctrl);
}

TEST_F(BiosTest, EquipmentWordCountsDisketteDrives) {
    EXPECT_EQ(bios::equipment_word() & 0x01, 0x01);
    EXPECT_EQ((bios::equipment_word() >> 6) & 3, 0);  // one drive
    settings::mutable_for_tests().drives[1] = "/tmp";
    EXPECT_EQ((bios::equipment_word() >> 6) & 3, 1);  // two drives
}

TEST_F(BiosTest, PortAddressWordsOnlyForConfiguredPorts) {
    for (int w = 0; w < 7; ++w) EXPECT_EQ(bios::port_address(w), 0) << w;
    TempDir dir;
    auto& s = settings::mutable_for_tests();
    s.lpt[0] = dir.file("lpt1");
    s.lpt[2] = dir.file("lpt3");
    s.com[1] = dir.file("com2");
    s.com[3] = dir.file("com4");
    struct Expect {
        int word;
        uint16_t address;
    };
    const Expect table[] = {{0, 0}, {1, 0x2F8}, {2, 0}, {3, 0x2E8}, {4, 0x378}, {5, 0}, {6, 0x3BC}};
    for (const auto& e : table) EXPECT_EQ(bios::port_address(e.word), e.address) << e.word;
    EXPECT_EQ(bios::lpt_address(0), 0x378);
    EXPECT_EQ(bios::com_address(3), 0x2E8);
}

TEST_F(BiosTest, PrinterOnAFileTakesEachByteAtOnce) {
    TempDir dir;
    dir.write("lpt1.prn", "old contents");
    start_with_lpt1(dir.file("lpt1.prn"));
    // Emptied by the first byte sent, not by start-up nor by a look at the status.
    EXPECT_EQ(bios::printer_status(0), bios::printer_not_busy | bios::printer_selected);
    EXPECT_EQ(dir.read("lpt1.prn"), "old contents");
    const std::string bytes("E\x1B" "@\0\n\r\xFF", 7);
    std::string expected;
    for (char c : bytes) {
        EXPECT_EQ(bios::printer_print(0, static_cast<uint8_t>(c)), bios::printer_not_busy | bios::printer_selected);
        expected += c;
        EXPECT_EQ(dir.read("lpt1.prn"), expected);  // no buffering
    }
    EXPECT_EQ(bios::printer_print(1, 'x') & bios::printer_timeout, bios::printer_timeout);  // no LPT2
}

TEST_F(BiosTest, PrinterOnACommandPipe) {
    TempDir dir;
    start_with_lpt1("|cat > '" + dir.file("out.prn") + "'");
    EXPECT_EQ(bios::printer_status(0), bios::printer_not_busy | bios::printer_selected);
    for (char c : std::string("Hello, printer\n"))
        EXPECT_EQ(bios::printer_print(0, static_cast<uint8_t>(c)), bios::printer_not_busy | bios::printer_selected);
    bios::stop();  // the command gets the end of its input and finishes on its own
    EXPECT_EQ(read_when_done(dir, "out.prn", "Hello, printer\n"), "Hello, printer\n");
}

TEST_F(BiosTest, PrinterPipeWhoseCommandEndedTimesOutForGood) {
    start_with_lpt1("|exec 0<&-");
    bool timed_out = false;
    for (int i = 0; i < 500 && !timed_out; ++i) {
        timed_out = bios::printer_print(0, 'x') & bios::printer_timeout;
        if (!timed_out) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(timed_out);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bios::printer_print(0, 'x') & bios::printer_timeout);
    EXPECT_FALSE(bios::printer_status(0) & bios::printer_not_busy);
}

TEST_F(BiosTest, PrinterPipeThatCannotTakeMoreReportsTimeOut) {
    // A reader that does not read until told to: the pipe fills, then the byte is
    // refused, not lost.
    TempDir dir;
    start_with_lpt1("|while [ ! -e '" + dir.file("go") + "' ]; do sleep 0.01; done; cat > '" + dir.file("out") + "'");
    int accepted = 0;
    uint8_t status = 0;
    while (accepted < (1 << 22)) {
        status = bios::printer_print(0, 'x');
        if (status & bios::printer_timeout) break;
        ++accepted;
    }
    EXPECT_EQ(status, bios::printer_timeout | bios::printer_selected);  // busy, not gone
    EXPECT_GT(accepted, 0);
    EXPECT_FALSE(bios::printer_status(0) & bios::printer_not_busy);
    dir.write("go", "");
    bios::stop();
    const std::string all(static_cast<std::size_t>(accepted), 'x');
    EXPECT_EQ(read_when_done(dir, "out", all), all);
}

TEST_F(BiosTest, VideoModeByteFollowsModeSwitchesAndWrites) {
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
    EXPECT_EQ(bios::video_mode_byte(), 0x12);
    bios::set_video_mode_byte(6);
    EXPECT_EQ(bios::video_mode_byte(), 6);
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});  // the same mode again
    EXPECT_EQ(bios::video_mode_byte(), 0x12);
    vga::set_mode({720, 348, 2, vga::ColorHardware::hercules, -1});
    EXPECT_EQ(bios::video_mode_byte(), 7);  // Hercules graphics: the BIOS still shows mono text
    vga::set_text_mode();
    EXPECT_EQ(bios::video_mode_byte(), 3);
}

TEST_F(BiosTest, CursorPositionMovesTheTextCursor) {
    bios::set_cursor_position(0, 12, 40);
    EXPECT_EQ(vga::text_cursor_row(), 12);
    EXPECT_EQ(vga::text_cursor_column(), 40);
}

// The processor time this thread has used, in milliseconds.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

TEST_F(BiosTest, APrinterThatCannotTakeTheByteIsWaitedForATick) {
    // A printer not plugged in and a command that has ended: every refused byte lets one
    // tick pass on the virtual clock (the BIOS's own short wait); a byte that is taken
    // lets none pass.
    TempDir dir;
    for (const std::string sink : {"/dev/qmx-no-such-lp", "|exec 0<&-"}) {
        host::clock::start_virtual(settings::TimeOfDay{});
        start_with_lpt1(sink);
        for (int i = 0; i < 500 && !(bios::printer_print(0, 'x') & bios::printer_timeout); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // until the command has ended
        for (int i = 0; i < 5; ++i) {
            const uint32_t before = host::clock::peek_ticks();
            EXPECT_TRUE(bios::printer_print(0, 'x') & bios::printer_timeout) << sink;
            EXPECT_EQ(host::clock::peek_ticks() - before, 1u) << sink;
        }
    }
    host::clock::start_virtual(settings::TimeOfDay{});
    start_with_lpt1(dir.file("lpt1.prn"));
    const uint32_t before = host::clock::peek_ticks();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(bios::printer_print(0, 'x') & bios::printer_timeout, 0);
    EXPECT_EQ(host::clock::peek_ticks(), before);
}

TEST_F(BiosTest, WaitingForAStalledPrinterInRealTimeLeavesTheProcessorIdle) {
    // A reader that never reads: once the pipe is full each attempt waits about a tick
    // (the port cannot take the byte all that time) without spinning.
    TempDir dir;
    host::clock::start_real();
    start_with_lpt1("|while [ ! -e '" + dir.file("go") + "' ]; do sleep 0.01; done; cat > /dev/null");
    while (!(bios::printer_print(0, 'x') & bios::printer_timeout)) {
    }
    const double cpu = thread_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(bios::printer_print(0, 'x') & bios::printer_timeout);
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wall, 4 * 50.0);                // four waits of about a tick
    EXPECT_LT(thread_cpu_ms() - cpu, wall / 10);  // with the processor nearly idle
    dir.write("go", "");
    bios::stop();  // while the folder with "go" is still there
    host::clock::start_virtual(settings::TimeOfDay{});
}

}  // namespace
