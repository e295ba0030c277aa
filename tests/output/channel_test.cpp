#include <gtest/gtest.h>

#include "output/channel.h"
#include "output/formats.h"
#include "platform/serial/serial.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

class ChannelTest : public Toolkit {
protected:
    // LPT1 and COM2 exist, as files.
    void bootWithPorts() {
        boot();
        settings::Settings& s = settings::mutable_for_tests();
        s.lpt[0] = dir.file("lpt1.prn");
        s.com[1] = dir.file("com2.out");
        bios::start();
        serial::open_ports();
    }
};

TEST_F(ChannelTest, PortsThatExist) {
    boot();
    EXPECT_EQ(portCount(), 0);
    bootWithPorts();
    const int exists[port_number_count] = {1, 0, 0, 0, 1, 0, 0};  // LPT1..LPT3, COM1..COM4
    for (int number = 0; number < port_number_count; ++number)
        EXPECT_EQ(portExists(number), exists[number]) << number;
    EXPECT_EQ(portExists(-1), 0);
    EXPECT_EQ(portExists(7), 0);
    EXPECT_EQ(portCount(), 2);
}

TEST_F(ChannelTest, ReadyPortsAskNothing) {
    bootWithPorts();
    config.handshake = 0;
    for (int port : {0, 4}) {
        config.port = static_cast<uint16_t>(port);
        EXPECT_EQ(portReady(), 1) << port;  // the script is empty: no question was asked
    }
}

TEST_F(ChannelTest, APortThatIsNotReadyAsksWhetherToGoOn) {
    bootWithPorts();
    config.port = 1;  // LPT2: nothing answers
    script("key Enter\n");
    EXPECT_EQ(portReady(), 1);
    script("key Esc\n");
    EXPECT_EQ(portReady(), 0);
}

TEST(OutputFormats, TheTable) {
    EXPECT_STREQ(outputFormats[0].label, "No Output");
    EXPECT_STREQ(outputFormats[0].extension, "");
    EXPECT_STREQ(outputFormats[7].label, "Epson LQ (color)");
    EXPECT_STREQ(outputFormats[7].extension, "lqc");
    EXPECT_STREQ(outputFormats[26].label, "TIFF (gray scale)");
    int diskOnly = 0;
    for (const OutputFormat& f : outputFormats) diskOnly += f.diskOnly;
    EXPECT_EQ(diskOnly, 7);
    for (int i : {1, 2, 3, 18, 24, 25, 26}) EXPECT_TRUE(outputFormats[static_cast<std::size_t>(i)].diskOnly) << i;
}

}  // namespace
