// "Print a File" from the main menu in headless runs of the program: a saved printer
// file goes to each kind of port byte for byte; the messages of success, failure and
// missing ports; the extension rule; a printer that stops reading; XON/XOFF on a
// serial line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/output/output_fixture.h"
#include "tests/output/program_runs.h"

namespace {

// Every byte value, CR LF and Ctrl-Z among them, in a file of n bytes.
std::string printerFile(std::size_t n) {
    std::string bytes(n, '\0');
    uint32_t x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(i % 3 == 0 ? i % 256 : x >> 24);
    }
    return bytes;
}

const std::string complete = "Printing complete  ";
const std::string notPrinted = "The file was NOT  ";

TEST(PrintAFile, CopiesTheFileToTheParallelPortByteForByte) {
    ProgramFolder folder;
    const std::string job = printerFile(70000);
    folder.dir.write("JOB.PS", job);
    folder.configure({21, 0, 3});
    const ProgramRun run = folder.run(to_print_a_file + "type \"JOB\"\nkey Enter\nsnap done.png\nkey Enter\n" + quit_program,
                                      {{"QMX_LPT1", folder.dir.file("lpt1.prn")}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(folder.dir.read("lpt1.prn") == job);  // no translation, no page eject
    EXPECT_TRUE(folder.shows("done.png", complete));
}

TEST(PrintAFile, AnEmptyFilePrintsNothingAndSucceeds) {
    ProgramFolder folder;
    folder.dir.write("EMPTY.PS", "");
    folder.configure({21, 0, 3});
    const ProgramRun run =
        folder.run(to_print_a_file + "type \"EMPTY.PS\"\nkey Enter\nsnap done.png\nkey Enter\n" + quit_program,
                   {{"QMX_LPT1", folder.dir.file("lpt1.prn")}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(folder.dir.read("lpt1.prn"), "");
    EXPECT_TRUE(folder.shows("done.png", complete));
}

TEST(PrintAFile, ANameWithoutExtensionTakesTheFormatsExtensionWhenSuchAFileExists) {
    // Epson EX: "PAGE" finds PAGE.EX; "DRAFT" has no DRAFT.EX and is printed as typed;
    // "NOTE." names the file without extension, not NOTE.EX.
    ProgramFolder folder;
    folder.dir.write("PAGE.EX", "<page.ex>");
    folder.dir.write("PAGE", "<page>");
    folder.dir.write("DRAFT", "<draft>");
    folder.dir.write("NOTE", "<note>");
    folder.dir.write("NOTE.EX", "<note.ex>");
    folder.configure({4, 0, 3});
    std::string script = "key Esc\n";
    for (const char* typed : {"PAGE", "DRAFT", "NOTE."})
        script += std::string("key Down x10\nkey Enter\nkey Esc\ntype \"") + typed + "\"\nkey Enter\nkey Enter\nkey Home\n";
    const ProgramRun run = folder.run(script + quit_program, {{"QMX_LPT1", folder.dir.file("lpt1.prn")}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(folder.dir.read("lpt1.prn"), "<page.ex><draft><note>");
}

TEST(PrintAFile, AFileThatCannotBeOpenedIsSaidAndTheSelectorComesBack) {
    ProgramFolder folder;
    folder.dir.write("REAL.PS", "real");
    folder.configure({21, 0, 3});
    const ProgramRun run = folder.run(to_print_a_file +
                                          "type \"NOPE.PS\"\nkey Enter\nsnap m1.png\nkey Enter\n"
                                          "type \"REAL\"\nkey Enter\nkey Enter\n" +
                                          quit_program,
                                      {{"QMX_LPT1", folder.dir.file("lpt1.prn")}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(folder.shows("m1.png", "open that file  "));
    EXPECT_EQ(folder.dir.read("lpt1.prn"), "real");
}

TEST(PrintAFile, WithoutThePortNothingIsAskedAndTheMenuComesBack) {
    // No port at all: message 21; a configured port that is not there (LPT1, while only
    // COM1 exists): message 22. Neither asks for a file. Then the main menu is back.
    struct Case {
        std::map<std::string, std::string> env;
        std::string text;
    };
    ProgramFolder folder;
    folder.configure({21, 0, 3});
    const Case cases[] = {
        {{}, "to be any LPT ports  "},
        {{{"QMX_COM1", folder.dir.file("com1.out")}}, "port apparently does  "},
    };
    for (const Case& c : cases) {
        const ProgramRun run =
            folder.run(to_print_a_file + "snap m.png\nkey Enter\nsnap menu.png\n" + quit_program, c.env);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(folder.shows("m.png", c.text)) << c.text;
        EXPECT_TRUE(folder.shows("menu.png", "Main Menu")) << c.text;
    }
}

TEST(PrintAFile, CancellingTheSelectorReturnsToTheMenuWithoutAMessage) {
    ProgramFolder folder;
    folder.configure({21, 0, 3});
    const ProgramRun run = folder.run(to_print_a_file + "key Esc\nsnap menu.png\n" + quit_program,
                                      {{"QMX_LPT1", folder.dir.file("lpt1.prn")}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(folder.shows("menu.png", "Main Menu"));
    EXPECT_FALSE(std::filesystem::exists(folder.dir.file("lpt1.prn")) && !folder.dir.read("lpt1.prn").empty());
}

TEST(PrintAFile, APrinterThatStopsReadingHalfWayAsksAndNoGivesMessage24) {
    // The command takes 1000 bytes and ends: every later byte times out, question 4
    // comes after the time-out, and "No" ends the print.
    ProgramFolder folder;
    const std::string job = printerFile(200000);
    folder.dir.write("BIG.PS", job);
    folder.configure({21, 0, 3});
    const ProgramRun run = folder.run(to_print_a_file +
                                          "type \"BIG\"\nkey Enter\nsnap q4.png\nkey Tab\nkey Enter\n"
                                          "snap m24.png\nkey Enter\n" +
                                          quit_program,
                                      {{"QMX_LPT1", "|head -c 1000 > '" + folder.dir.file("got") + "'"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(folder.shows("q4.png", "not responding  "));
    EXPECT_TRUE(folder.shows("m24.png", notPrinted));
    EXPECT_EQ(folder.dir.read("got"), job.substr(0, 1000));
}

TEST(PrintAFile, PortsThatCannotPrintEndWithMessage24) {
    // A printer not plugged in, a command that fails at once. Whether the port is found
    // not ready at the start or a byte times out first, question 4 comes ("Yes" goes
    // on, and on a parallel port the next failed byte asks again at once), and "No"
    // ends the print. The file is larger than a pipe holds, so that a command that
    // ends before reading cannot look as if it had taken everything.
    ProgramFolder folder;
    folder.dir.write("JOB.PS", printerFile(100000));
    folder.configure({21, 0, 3});
    for (const std::string port : {"/dev/qmx-no-such-lp", "|exit 3", "|no-such-command-qmx 2>/dev/null"}) {
        const ProgramRun run = folder.run(to_print_a_file +
                                              "type \"JOB\"\nkey Enter\nsnap ready.png\nkey Enter\n"
                                              "snap q4.png\nkey Tab\nkey Enter\nsnap m24.png\nkey Enter\n" +
                                              quit_program,
                                          {{"QMX_LPT1", port}});
        ASSERT_EQ(run.exit_code, 0) << port << "\n" << run.err;
        EXPECT_TRUE(folder.shows("ready.png", "not responding  ")) << port;
        EXPECT_TRUE(folder.shows("q4.png", "not responding  ")) << port;
        EXPECT_TRUE(folder.shows("m24.png", notPrinted)) << port;
    }
}

TEST(PrintAFile, ASerialPrinterPausesAtXoffAndGoesOnAtXon) {
    // The printer on COM1 (a pseudo-terminal) reads 3000 bytes, sends XOFF, and sends
    // XON once nothing more has come for a while: it gets the whole file, and the flow
    // had stopped before the end.
    ProgramFolder folder;
    const std::string job = printerFile(20000);
    folder.dir.write("JOB.PS", job);
    folder.configure({21, COM1, handshakeXonXoff});
    Pty pty;
    XonXoffPrinter printer(pty, 3000, job.size());
    const ProgramRun run = folder.run(to_print_a_file + "type \"JOB\"\nkey Enter\nsnap done.png\nkey Enter\n" + quit_program,
                                      {{"QMX_COM1", pty.slave()}});
    printer.join();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(folder.shows("done.png", complete));
    EXPECT_TRUE(printer.got == job) << printer.got.size();
    EXPECT_GE(printer.whenQuiet, 3000u);
    EXPECT_LT(printer.whenQuiet, job.size());
}

}  // namespace
