// The progress window of Print a File, looked at while the printer holds the line: the
// file's name, and a figure redrawn only when it changed and more than six ticks have
// passed since the last redraw (the first time: since the command began).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "output/channel.h"
#include "output/print_file.h"
#include "tests/output/output_fixture.h"
#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"

namespace {

class PrintProgressTest : public OutputTest {};

// The screen as it is now, in the colours it shows.
PngImage screenNow() {
    const vga::Geometry& g = vga::geometry();
    PngImage image;
    image.width = g.width;
    image.height = g.height;
    for (int i = 0; i < g.width * g.height; ++i) image.rgb.push_back(vga::rgb_of(vga::pixels()[i]));
    return image;
}

TEST_F(PrintProgressTest, TheFigureIsRedrawnOnlyMoreThanSixTicksAfterTheLast) {
    // The printer is a pipe that the test reads only once it is full: until then every
    // byte is taken at once and the program never waits, so virtual time moves only
    // with the looks at the clock, 1/256 tick each: one for every byte (its port wait
    // starts), one for every byte whose figure differs from the one shown, one more for
    // a redraw. A percent is a little less than six ticks of bytes, so each new figure
    // is drawn a few dozen bytes after it is reached. The file's length puts the full
    // pipe 20 bytes past the start of 46%: the window still shows 45% while the
    // program waits for the printer (and draws nothing).
    const std::string fifo = dir.file("printer");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int capacity = fcntl(reader, F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    Machine m;
    m.mouse = settings::MouseKind::none;
    bootWith({{LPT1, fifo}}, m);
    config.port = LPT1;
    config.outputFormat = 22;  // "cps": the name fills all twelve places of the line
    std::string job(static_cast<std::size_t>((capacity - 20) * 100 / 46), 'j');
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 7);
    dir.write("PRINTJOB.CPS", job);
    std::string got;
    PngImage held;
    std::thread printer([&] {
        for (int waiting = 0, n = 0; n < capacity && waiting < 20000; ++waiting) {
            if (ioctl(reader, FIONREAD, &n) != 0) break;
            if (n < capacity) usleep(1000);
        }
        held = screenNow();  // the program waits for the printer and draws nothing meanwhile
        char buffer[4096];
        for (int idle = 0; got.size() < job.size() && idle < 20000;) {
            const ssize_t n = read(reader, buffer, sizeof buffer);
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
                idle = 0;
            } else {
                ++idle;
                usleep(1000);
            }
        }
    });
    script("key Esc\ntype \"D:\\\\PRINTJOB\"\nkey Enter\nkey Enter\n");
    EXPECT_EQ(printFile(), 1);
    printer.join();
    close(reader);
    EXPECT_TRUE(got == job) << got.size();
    EXPECT_TRUE(screen_text::shows(held, "Printing PRINTJOB.cps"));
    ASSERT_EQ(int64_t{capacity} * 100 / static_cast<int64_t>(job.size()), 46);
    EXPECT_TRUE(screen_text::shows(held, "    Amount Printed: 45% "));
    EXPECT_TRUE(screen_text::shows(held, "    Press Esc to cancel   "));
}

}  // namespace
