#include "platform/serial/serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/host/clock.h"
#include "platform/settings.h"
#include "tests/support/temp_dir.h"

namespace {

class SerialTest : public ::testing::Test {
protected:
    void TearDown() override {
        serial::close_ports();
        settings::mutable_for_tests() = settings::Settings{};
    }
    static void open_com(int com, const std::string& sink) {
        settings::mutable_for_tests() = settings::Settings{};
        settings::mutable_for_tests().com[static_cast<std::size_t>(com)] = sink;
        serial::open_ports();
    }
};

TEST_F(SerialTest, FileSinkIsAlwaysReadyWithModemLinesOn) {
    TempDir dir;
    dir.write("com1.out", "old");
    open_com(0, dir.file("com1.out"));
    EXPECT_TRUE(serial::exists(0));
    EXPECT_FALSE(serial::exists(1));
    EXPECT_EQ(serial::in(0x3FD), serial::lsr_thr_empty);  // nothing received
    EXPECT_EQ(serial::in(0x3FE), serial::msr_cts | serial::msr_dsr);
    EXPECT_EQ(dir.read("com1.out"), "old");  // emptied by the first byte only
    serial::out(0x3F8, 'x');
    EXPECT_EQ(dir.read("com1.out"), "x");  // each byte at once
    serial::out(0x3FB, 0x83);              // line control: left as the system set it
    serial::out(0x3F8, 'y');
    EXPECT_EQ(dir.read("com1.out"), "xy");
}

TEST_F(SerialTest, CommandSinkGetsTheBytes) {
    TempDir dir;
    open_com(2, "|cat > '" + dir.file("com3.out") + "'");
    EXPECT_TRUE(serial::exists(2));
    EXPECT_TRUE(serial::in(0x3ED) & serial::lsr_thr_empty);
    for (char c : std::string("AT\r\n")) serial::out(0x3E8, static_cast<uint8_t>(c));
    serial::close_ports();
    EXPECT_EQ(dir.read("com3.out"), "AT\r\n");
}

TEST_F(SerialTest, LinesWithNothingAttachedStillShiftTheirBytesOut) {
    // A device not plugged in, and a command that has ended: no modem lines, the
    // transmitter never stays full (a program waiting for it would hang), one warning.
    const char* sinks[] = {"/dev/qmx-no-such-tty", "|exec 0<&-"};
    for (const char* sink : sinks) {
        open_com(0, sink);
        ASSERT_TRUE(serial::exists(0)) << sink;
        uint8_t msr = 0xFF;
        for (int i = 0; i < 500 && msr != 0; ++i) {  // until the command has ended
            msr = serial::in(0x3FE);
            if (msr != 0) usleep(10000);
        }
        EXPECT_EQ(msr, 0) << sink;
        EXPECT_EQ(serial::in(0x3FD), serial::lsr_thr_empty) << sink;
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) serial::out(0x3F8, 'x');
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(warning, std::string(sink) + " takes no bytes; what is sent to its serial port is lost\n");
        EXPECT_EQ(serial::in(0x3FD), serial::lsr_thr_empty) << sink;
    }
}

TEST_F(SerialTest, TerminalDeviceIsRawBothWays) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    open_com(1, ptsname(master));
    EXPECT_EQ(serial::in(0x2FD) & serial::lsr_data_ready, 0);
    ASSERT_EQ(write(master, "\x13Z", 2), 2);
    uint8_t lsr = 0;
    for (int i = 0; i < 1000 && !(lsr & serial::lsr_data_ready); ++i) {
        lsr = serial::in(0x2FD);
        if (!(lsr & serial::lsr_data_ready)) usleep(1000);
    }
    ASSERT_TRUE(lsr & serial::lsr_data_ready);
    EXPECT_EQ(serial::in(0x2F8), 0x13);  // XOFF comes through untouched
    for (int i = 0; i < 1000 && !(serial::in(0x2FD) & serial::lsr_data_ready); ++i) usleep(1000);
    EXPECT_EQ(serial::in(0x2F8), 'Z');
    EXPECT_EQ(serial::in(0x2FD) & serial::lsr_data_ready, 0);
    EXPECT_TRUE(serial::in(0x2FD) & serial::lsr_thr_empty);
    serial::out(0x2F8, '\n');  // no output processing: LF stays LF
    char got[4] = {};
    ASSERT_EQ(read(master, got, sizeof got), 1);
    EXPECT_EQ(got[0], '\n');
    serial::close_ports();
    close(master);
}

// A pseudo-terminal: the test holds the master, the port gets the slave.
struct Pty {
    int master = -1;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) ADD_FAILURE() << "no pseudo-terminal";
    }
    ~Pty() { close(master); }
    std::string slave() const { return ptsname(master); }
};

// Ticks that pass on the virtual clock while `read` runs.
template <typename Read>
uint32_t ticks_passing(Read read) {
    const uint32_t before = host::clock::peek_ticks();
    read();
    return host::clock::peek_ticks() - before;
}

TEST_F(SerialTest, ReadingTheModemStatusAgainWithoutMovingAByteWaitsATick) {
    // The loop of a program waiting for XON or for CTS reads the modem status again and
    // again: each read after the first waits for the line (one virtual tick here). A
    // byte sent or received in between means the program is not waiting.
    host::clock::start_virtual(settings::TimeOfDay{});
    Pty pty;
    open_com(0, pty.slave());
    EXPECT_EQ(ticks_passing([] { serial::in(0x3FE); }), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ticks_passing([] { serial::in(0x3FE); }), 1u) << i;
    serial::out(0x3F8, 'a');
    EXPECT_EQ(ticks_passing([] { serial::in(0x3FE); }), 0u);
    ASSERT_EQ(write(pty.master, "\x11", 1), 1);
    for (int i = 0; i < 1000 && !(serial::in(0x3FD) & serial::lsr_data_ready); ++i) usleep(1000);
    EXPECT_EQ(ticks_passing([] { serial::in(0x3FE); }), 0u);  // the XON waiting ends the wait at once
    EXPECT_EQ(serial::in(0x3F8), 0x11);
    EXPECT_EQ(ticks_passing([] { serial::in(0x3FE); }), 0u);  // it was taken since the last read
}

TEST_F(SerialTest, ATransmitterThatStaysFullIsWaitedForATick) {
    host::clock::start_virtual(settings::TimeOfDay{});
    Pty pty;  // whose master never reads: the line fills up
    open_com(0, pty.slave());
    int sent = 0;
    while ((serial::in(0x3FD) & serial::lsr_thr_empty) && sent < (1 << 22)) {
        serial::out(0x3F8, 'x');
        ++sent;
    }
    EXPECT_GT(sent, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ticks_passing([] { EXPECT_EQ(serial::in(0x3FD) & serial::lsr_thr_empty, 0); }), 1u) << i;
}

TEST_F(SerialTest, WaitingForTheLineInRealTimeLeavesTheProcessorIdle) {
    host::clock::start_real();
    Pty pty;
    open_com(0, pty.slave());
    serial::in(0x3FE);
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) serial::in(0x3FE);
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double cpu = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1000.0 +
                       static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    EXPECT_GE(wall, 4 * 50.0);
    EXPECT_LT(cpu, wall / 10);
    host::clock::start_virtual(settings::TimeOfDay{});
}

}  // namespace
