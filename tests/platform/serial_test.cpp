#include "platform/serial/serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

}  // namespace
