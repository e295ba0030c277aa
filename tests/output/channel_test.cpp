// The output channel on the virtual PC: which ports exist, readiness, one byte to a
// parallel or serial port with the handshaking, the time-out and its question, the Esc
// rule, and the put routines every driver writes with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output/channel.h"
#include "output/formats.h"
#include "output/put.h"
#include "tests/output/output_fixture.h"
#include "tests/support/png_image.h"
#include "ui/messages.h"

namespace {

class ChannelTest : public OutputTest {
protected:
    // LPT1 and COM2 exist, as files.
    void bootWithPorts() { bootWith({{LPT1, dir.file("lpt1.prn")}, {COM2, dir.file("com2.out")}}); }

    // A parallel printer that never takes a byte (a device not plugged in) on LPT1, and a
    // serial one with neither CTS nor DSR on COM1 (a file: what it got is kept). The
    // pointer is hidden, as while a job prints.
    // A script line that photographs the screen into the test's folder.
    std::string snap(const std::string& name) const { return "snap " + dir.file(name) + "\n"; }

    void bootStalled() {
        bootWith({{LPT1, "/dev/qmx-no-such-lp"}, {COM1, dir.file("com1.out")}});
        config.handshake = handshakeDtr;
        serial::force_modem_status(0, 0);
        mouse_hide();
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

TEST_F(ChannelTest, SerialReadinessFollowsTheHandshakingMode) {
    // DTR and Both look at CTS and DSR (either one will do); None and XON/XOFF never do.
    struct Case {
        int handshake;
        int modemStatus;
        bool ready;
    };
    const Case cases[] = {
        {handshakeNone, 0, true},
        {handshakeXonXoff, 0, true},
        {handshakeDtr, serial::msr_dsr, true},
        {handshakeDtr, serial::msr_cts, true},
        {handshakeBoth, serial::msr_dsr, true},
        {handshakeDtr, 0, false},
        {handshakeBoth, 0, false},
        {handshakeDtr, 0xFF & ~(serial::msr_cts | serial::msr_dsr), false},  // other lines do not count
    };
    bootWithPorts();
    config.port = COM2;
    for (const Case& c : cases) {
        config.handshake = static_cast<uint16_t>(c.handshake);
        serial::force_modem_status(1, c.modemStatus);
        script("key Tab\nkey Enter\n");  // "No", when the question comes
        EXPECT_EQ(portReady(), c.ready ? 1 : 0) << c.handshake << " " << c.modemStatus;
    }
}

TEST_F(ChannelTest, BytesGoToThePortConfigNames) {
    bootWithPorts();
    config.handshake = handshakeBoth;
    config.port = LPT1;
    for (int b : {int{'E'}, 0x1B, 0x00, 0xFF}) EXPECT_EQ(portPutByte(b), 1);
    config.port = COM2;
    for (int b : {int{'A'}, int{'T'}, 0x0D}) EXPECT_EQ(portPutByte(b), 1);
    EXPECT_EQ(dir.read("lpt1.prn"), std::string("E\x1B\0\xFF", 4));
    EXPECT_EQ(dir.read("com2.out"), "AT\r");
    config.port = COM1;  // configured but not there: the byte fails at once
    EXPECT_EQ(portPutByte('x'), 0);
}

TEST_F(ChannelTest, PortListHoldsTheExistingPortsInOrder) {
    bootWith({{LPT1, dir.file("a")}, {LPT3, dir.file("b")}, {COM2, dir.file("c")}});
    // Position of each port number; a missing port takes the last existing one before it.
    const int positions[port_number_count] = {0, 0, 1, 1, 2, 2, 2};
    for (int number = 0; number < port_number_count; ++number)
        EXPECT_EQ(portListPosition(number), positions[number]) << number;
    struct Entry {
        const char* label;
        int number;
    };
    const Entry entries[] = {{"LPT1", LPT1}, {"LPT3", LPT3}, {"COM2", COM2}};
    for (int position = 0; position < 3; ++position) {
        int number = -1;
        EXPECT_STREQ(portListEntry(position, &number), entries[position].label) << position;
        EXPECT_EQ(number, entries[position].number) << position;
    }
    int untouched = 99;
    EXPECT_EQ(portListEntry(3, &untouched), nullptr);
    EXPECT_EQ(untouched, 99);

    bootWith({{COM3, dir.file("c")}, {COM4, dir.file("d")}});
    for (int number : {LPT1, LPT3, COM2}) EXPECT_EQ(portListPosition(number), 0) << number;  // none before
    EXPECT_EQ(portListPosition(COM4), 1);
    int number = -1;
    EXPECT_STREQ(portListEntry(1, &number), "COM4");
    EXPECT_EQ(number, COM4);
}

TEST_F(ChannelTest, CompanionFilesLieBesideTheOutputFile) {
    struct Case {
        const char* output;
        const char* file;
        const char* extension;
        const char* result;
    };
    const Case cases[] = {
        {"D:\\PICS\\TESS.PCX", "X092264", ".BM", "D:\\PICS\\X092264.BM"},
        {"D:\\PICS\\TESS.PCX", "X092264", "BM", "D:\\PICS\\X092264.BM"},
        {"C:TESS.TIF", "X092264", ".BM", "C:X092264.BM"},
        {"TESS.TIF", "X092264", ".BM", "X092264.BM"},
        {"D:\\A.B\\TESS", "PART", "", "D:\\A.B\\PART"},
    };
    for (const Case& c : cases) {
        std::strcpy(outputFileName, c.output);
        char result[output_file_name_size] = {};
        pathBesideOutput(result, c.file, c.extension);
        EXPECT_STREQ(result, c.result) << c.output << " " << c.extension;
    }
    outputFileName[0] = '\0';
}

// ----- waits, the time-out and its question ---------------------------------------------

TEST_F(ChannelTest, AParallelPrinterThatStaysBusyAsksAfterTheTimeOutAndAgainAtOnce) {
    // Each script line lets 10 ticks pass before it answers the question.
    bootStalled();
    escAbortsOutput = 0;
    script("key Esc\n");  // "Cancel"
    uint32_t taken = ticksTaken([] { EXPECT_EQ(lptPutByte(0, 'x'), 0); });
    EXPECT_GE(taken, printer_timeout_ticks + 10);
    EXPECT_LE(taken, printer_timeout_ticks + 10 + 3);
    // After "Yes" the start is not renewed: the next failed attempt asks again at once.
    script("key Enter\nkey Tab\nkey Enter\n");  // "Yes", then "No"
    taken = ticksTaken([] { EXPECT_EQ(lptPutByte(0, 'x'), 0); });
    EXPECT_GE(taken, printer_timeout_ticks + 30);
    EXPECT_LE(taken, printer_timeout_ticks + 30 + 3);
}

TEST_F(ChannelTest, ASerialPrinterThatHoldsTheLineAsksAfterTheTimeOutAndWaitsAnewAfterYes) {
    bootStalled();
    escAbortsOutput = 0;
    script("key Esc\n");
    uint32_t taken = ticksTaken([] { EXPECT_EQ(comPutByte(0, 'x'), 0); });
    EXPECT_GE(taken, printer_timeout_ticks + 10);
    EXPECT_LE(taken, printer_timeout_ticks + 10 + 3);
    script("key Enter\nkey Esc\n");
    taken = ticksTaken([] { EXPECT_EQ(comPutByte(0, 'x'), 0); });
    EXPECT_GE(taken, 2 * printer_timeout_ticks + 20);
    EXPECT_LE(taken, 2 * printer_timeout_ticks + 20 + 4);
    EXPECT_EQ(dir.read("com1.out"), "");
}

TEST_F(ChannelTest, ASerialLineThatStaysFullAsksAfterTheTimeOut) {
    // A printer on a pseudo-terminal that never reads: the line fills up, the
    // transmitter stays full, and the byte waiting for it gets the time-out question
    // instead of a wait without end.
    Pty pty;
    bootWith({{COM1, pty.slave()}});
    mouse_hide();
    config.handshake = handshakeNone;
    escAbortsOutput = 0;
    script("key Esc\n");
    int sent = 0, result = 1;
    uint32_t taken = 0;
    while (result == 1 && sent < (1 << 22)) {
        taken = ticksTaken([&] { result = comPutByte(0, 'x'); });
        sent += result;
    }
    EXPECT_EQ(result, 0);
    EXPECT_GT(sent, 0);
    EXPECT_GE(taken, printer_timeout_ticks + 10);
    EXPECT_LE(taken, printer_timeout_ticks + 10 + 3);
    EXPECT_EQ(static_cast<int>(pty.received().size()), sent);
}

TEST_F(ChannelTest, ThePointerIsShownForTheQuestionAndHiddenAgain) {
    bootStalled();
    mouse_set_in_use(1);  // the pointer is managed, and hidden while the job prints
    mouse_show();
    ASSERT_EQ(mouse_hide_count(), 0);
    mouse_hide();
    for (int port : {LPT1, COM1}) {
        config.port = static_cast<uint16_t>(port);
        script(snap("shown.png") + "key Esc\n" + snap("hidden.png") + "key Esc\n");
        EXPECT_EQ(portPutByte('x'), 0);
        EXPECT_EQ(mouse_hide_count(), 1) << port;
        // The same question with the pointer hidden looks different.
        int saved = 0;
        ask_question(4, nullptr, nullptr, nullptr, nullptr, &saved);
        const std::optional<PngImage> shown = read_png(dir.file("shown.png"));
        const std::optional<PngImage> hidden = read_png(dir.file("hidden.png"));
        ASSERT_TRUE(shown && hidden);
        EXPECT_NE(shown->rgb, hidden->rgb) << port;
    }
}

TEST_F(ChannelTest, EscGivesUpAPortWaitOnlyWhenTheJobAllowsIt) {
    // Print a File lets Esc end a wait at once; during a stereogram pass Esc is read and
    // thrown away like any other key, and the wait goes on to the question.
    bootStalled();
    struct Case {
        int port;
        int key;
        int escAborts;
        bool givesUp;
    };
    const Case cases[] = {
        {LPT1, KEY_ESC, 1, true},  {COM1, KEY_ESC, 1, true},  {LPT1, KEY_ESC, 0, false},
        {COM1, KEY_ESC, 0, false}, {LPT1, 'q', 1, false},     {COM1, KEY_ENTER, 1, false},
    };
    for (const Case& c : cases) {
        escAbortsOutput = c.escAborts;
        script("key Esc\n");
        keys({c.key});
        config.port = static_cast<uint16_t>(c.port);
        const uint32_t taken = ticksTaken([] { EXPECT_EQ(portPutByte('x'), 0); });
        if (c.givesUp) EXPECT_LT(taken, 3u) << c.port << " " << c.key;
        else EXPECT_GE(taken, printer_timeout_ticks) << c.port << " " << c.key;
        EXPECT_EQ(key_waiting(), 0) << c.port << " " << c.key;  // the key was read
    }
    EXPECT_EQ(dir.read("com1.out"), "");
}

TEST_F(ChannelTest, HandshakingDecidesWhetherTheByteGoes) {
    // What waits in the UART (bytes the printer sent) and the modem lines, per mode.
    struct Case {
        const char* what;
        int handshake;
        int modemStatus;
        std::string waiting;
        bool sent;
    };
    const int on = serial::msr_cts | serial::msr_dsr;
    const Case cases[] = {
        {"None ignores XOFF and the lines", handshakeNone, 0, "\x13", true},
        {"DTR: DSR alone is enough", handshakeDtr, serial::msr_dsr, "", true},
        {"DTR: CTS alone is enough", handshakeDtr, serial::msr_cts, "", true},
        {"DTR: neither line", handshakeDtr, 0, "", false},
        {"DTR ignores XOFF", handshakeDtr, on, "\x13", true},
        {"XON/XOFF ignores the lines", handshakeXonXoff, 0, "", true},
        {"XON/XOFF: XOFF stops", handshakeXonXoff, on, "\x13", false},
        {"XON/XOFF: a later XON wins", handshakeXonXoff, on, "\x13\x11", true},
        {"XON/XOFF: a later XOFF wins", handshakeXonXoff, on, "\x11\x13", false},
        {"XON/XOFF: other bytes are ignored", handshakeXonXoff, on, "\x13zz", false},
        {"XON/XOFF: other bytes after XON", handshakeXonXoff, on, "\x13\x11z", true},
        {"Both: lines and XON", handshakeBoth, serial::msr_dsr, "\x13\x11", true},
        {"Both: lines but XOFF", handshakeBoth, on, "\x13", false},
        {"Both: no line", handshakeBoth, 0, "", false},
    };
    for (const Case& c : cases) {
        Pty pty;
        bootWith({{COM1, pty.slave()}});
        mouse_hide();
        escAbortsOutput = 0;
        config.handshake = static_cast<uint16_t>(c.handshake);
        serial::force_modem_status(0, c.modemStatus);
        if (!c.waiting.empty()) {
            pty.send(c.waiting);
            // The bytes of one write arrive together, with the first.
            for (int i = 0; i < 1000 && !(serial::in(0x3FD) & serial::lsr_data_ready); ++i) usleep(1000);
        }
        script("key Esc\n");  // the question, when the byte is held back
        int result = -1;
        const uint32_t taken = ticksTaken([&] { result = comPutByte(0, 'P'); });
        EXPECT_EQ(result, c.sent ? 1 : 0) << c.what;
        EXPECT_EQ(pty.received(), c.sent ? "P" : "") << c.what;
        EXPECT_EQ(taken >= printer_timeout_ticks, !c.sent) << c.what;
        // Every byte the printer sent was read, in every mode.
        EXPECT_EQ(serial::in(0x3FD) & serial::lsr_data_ready, 0) << c.what;
    }
}

// ----- the put routines ---------------------------------------------------------------------

TEST_F(ChannelTest, NumbersAndHexadecimalDigits) {
    bootWith({});
    dos::File* f = dos::fopen("D:\\TEXT.OUT", "wb");
    ASSERT_NE(f, nullptr);
    for (int v : {0, -1, 7, 32767, -32768, 65535, 40000}) {
        EXPECT_EQ(writeNumber(f, v), 1);
        EXPECT_EQ(writeByte(f, ' '), 1);
    }
    for (int v : {0x00, 0x0A, 0xAB, 0xF0, 0x1FF}) EXPECT_EQ(writeHexByte(f, v), 1);
    EXPECT_EQ(writeNumberText(f, 480, " 640 scale"), 1);
    EXPECT_EQ(writeString(f, ""), 1);  // nothing to write is no failure
    ASSERT_EQ(dos::fclose(f), 0);
    dos::settle_files();  // as at the program's next wait
    EXPECT_EQ(dir.read("TEXT.OUT"), "0 -1 7 32767 -32768 -1 -25536 000AABF0FF480 640 scale");
}

TEST_F(ChannelTest, PutRoutinesStopForGoodAfterTheFirstFailure) {
    bootWith({});
    dos::File* good = dos::fopen("D:\\GOOD.OUT", "wb");
    dir.write("READ.ONLY", "");
    dos::File* bad = dos::fopen("D:\\READ.ONLY", "rb");  // every write to it fails
    ASSERT_TRUE(good && bad);
    using Put = void (*)(dos::File*, uint16_t*);
    const Put puts[] = {
        [](dos::File* s, uint16_t* e) { putByte(s, 'b', e); },
        [](dos::File* s, uint16_t* e) { putString(s, "str", e); },
        [](dos::File* s, uint16_t* e) { putNumber(s, -12, e); },
        [](dos::File* s, uint16_t* e) { putHexByte(s, 0x5C, e); },
        [](dos::File* s, uint16_t* e) { putNumberText(s, 9, "t", e); },
        [](dos::File* s, uint16_t* e) { putBlock("blockXY", 2, 3, s, e); },
        [](dos::File* s, uint16_t* e) { putBlock("Z", 1, 1, s, e); },
    };
    std::string expected;
    const char* texts[] = {"b", "str", "-12", "5C", "9t", "blockX", "Z"};
    for (std::size_t i = 0; i < std::size(puts); ++i) {
        uint16_t error = 0;
        puts[i](good, &error);
        EXPECT_EQ(error, 0) << i;
        expected += texts[i];
        puts[i](bad, &error);
        EXPECT_EQ(error, 1) << i;
        puts[i](good, &error);  // skipped: the flag stays and nothing is written
        EXPECT_EQ(error, 1) << i;
    }
    dos::fclose(bad);
    ASSERT_EQ(dos::fclose(good), 0);
    dos::settle_files();  // as at the program's next wait
    EXPECT_EQ(dir.read("GOOD.OUT"), expected);
}

TEST_F(ChannelTest, ThePortGetsTextByteByByteUntilAByteFails) {
    Pty pty;
    bootWith({{COM1, pty.slave()}, {LPT1, dir.file("lpt1.prn")}});
    mouse_hide();
    config.handshake = handshakeXonXoff;
    escAbortsOutput = 0;
    uint16_t error = 0;
    config.port = LPT1;
    putString(nullptr, "%!PS\r\n", &error);
    putBlock("\x04\x00\x01", 1, 3, nullptr, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(dir.read("lpt1.prn"), std::string("%!PS\r\n\x04\x00\x01", 9));
    // The serial printer holds the first byte back and the user gives up: nothing more
    // goes out, although the next byte would find the line free.
    config.port = COM1;
    using Put = void (*)(uint16_t*);
    for (const Put put : {Put{[](uint16_t* e) { putString(nullptr, "abc", e); }},
                          Put{[](uint16_t* e) { putBlock("abc", 3, 1, nullptr, e); }}}) {
        error = 0;
        pty.send("\x13");
        for (int i = 0; i < 1000 && !(serial::in(0x3FD) & serial::lsr_data_ready); ++i) usleep(1000);
        script("key Esc\n");
        put(&error);
        EXPECT_EQ(error, 1);
        EXPECT_EQ(pty.received(), "");
    }
}

// Every row as the Output Format list shows it, its file extension, whether it may only go
// to a disk file, and that every row but "No Output" has a driver.
TEST(OutputFormats, TheTable) {
    struct Row {
        const char* label;
        const char* extension;
        bool diskOnly;
    };
    const Row rows[output_format_count] = {
        {"No Output", "", false},
        {"Bit map (black/white)", "bm", true},
        {"Bit map (color, 1 plane)", "bm", true},
        {"Bit map (color, 4 planes)", "bm", true},
        {"Epson EX", "ex", false},
        {"Epson FX", "fx", false},
        {"Epson LQ", "lq", false},
        {"Epson LQ (color)", "lqc", false},
        {"Epson MX", "mx", false},
        {"Epson RX", "rx", false},
        {"HP DeskJet", "dkj", false},
        {"HP Laserjet", "pcl", false},
        {"HP ThinkJet (HP Mode)", "tkj", false},
        {"HP ThinkJet (Alt Mode)", "tja", false},
        {"IBM Graphics Printer", "igp", false},
        {"IBM Proprinter", "ipp", false},
        {"IBM Proprinter (color)", "ipc", false},
        {"Okidata", "oki", false},
        {"PCX format", "pcx", true},
        {"Plotter (HPGL) 1 Color", "pgl", false},
        {"Plotter (HPGL) 4 Color", "pgl", false},
        {"PostScript", "ps", false},
        {"PostScript (color)", "cps", false},
        {"Star NX", "str", false},
        {"TIFF (black/white)", "tif", true},
        {"TIFF (color)", "tif", true},
        {"TIFF (gray scale)", "tif", true},
    };
    for (int i = 0; i < output_format_count; ++i) {
        const OutputFormat& f = outputFormats[static_cast<std::size_t>(i)];
        const Row& want = rows[i];
        EXPECT_STREQ(f.label, want.label) << i;
        EXPECT_STREQ(f.extension, want.extension) << i;
        EXPECT_EQ(f.diskOnly, want.diskOnly) << i;
        EXPECT_EQ(f.open != nullptr, i != 0) << i;
    }
}

}  // namespace
