// The virtual PC of the output tests: the toolkit's machine with printer and serial
// ports behind files, commands or pseudo-terminals, and drive D: on the test's folder.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <thread>

#include "platform/serial/serial.h"
#include "tests/ui/toolkit_fixture.h"

// A pseudo-terminal: the test holds the master side, a COM port gets the slave.
struct Pty {
    int master = -1;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) ADD_FAILURE() << "no pseudo-terminal";
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    std::string slave() const { return ptsname(master); }
    // What the port sent, as far as it arrives within `ms` of quiet.
    std::string received(int ms = 20) const {
        std::string got;
        char buffer[4096];
        for (pollfd p{master, POLLIN, 0}; poll(&p, 1, ms) > 0;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

// A serial printer with XON/XOFF on the master side of a pseudo-terminal, in a thread
// of its own: it reads `pauseAfter` bytes, sends XOFF, waits until nothing more comes,
// sends XON and reads on until it has `total` bytes (or the line stays quiet).
class XonXoffPrinter {
public:
    std::string got;
    std::size_t whenQuiet = 0;  // bytes it had when the line fell quiet after XOFF

    XonXoffPrinter(const Pty& pty, std::size_t pauseAfter, std::size_t total)
        : thread_([this, &pty, pauseAfter, total] { run(pty.master, pauseAfter, total); }) {}
    ~XonXoffPrinter() { join(); }
    XonXoffPrinter(const XonXoffPrinter&) = delete;
    XonXoffPrinter& operator=(const XonXoffPrinter&) = delete;
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;

    void run(int master, std::size_t pauseAfter, std::size_t total) {
        char buffer[4096];
        auto readFor = [&](int ms) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return false;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return false;
            got.append(buffer, static_cast<std::size_t>(n));
            return true;
        };
        while (got.size() < pauseAfter && readFor(20000)) {
        }
        if (write(master, "\x13", 1) != 1) return;
        while (readFor(80)) {
        }
        whenQuiet = got.size();
        if (write(master, "\x11", 1) != 1) return;
        while (got.size() < total && readFor(20000)) {
        }
    }
};

// Port numbers as Config stores them.
constexpr int LPT1 = 0, LPT2 = 1, LPT3 = 2, COM1 = 3, COM2 = 4, COM3 = 5, COM4 = 6;
constexpr int handshakeNone = 0, handshakeDtr = 1, handshakeXonXoff = 2, handshakeBoth = 3;

class OutputTest : public Toolkit {
protected:
    // Boots the machine with the given ports (port number -> what stands behind it) and
    // with drive D: on the test's folder.
    void bootWith(const std::map<int, std::string>& ports, const Machine& m = {}) {
        boot(m);
        settings::Settings& s = settings::mutable_for_tests();
        for (const auto& [number, sink] : ports) {
            if (number < COM1) s.lpt[static_cast<std::size_t>(number)] = sink;
            else s.com[static_cast<std::size_t>(number - COM1)] = sink;
        }
        s.drives[3] = dir.path();
        dos::init(program_file().c_str());
        bios::start();
        serial::open_ports();
    }
    void TearDown() override {
        bios::stop();
        serial::close_ports();
        Toolkit::TearDown();
    }
};

// Virtual ticks that pass while `work` runs.
template <typename Work>
uint32_t ticksTaken(Work work) {
    const uint32_t before = host::clock::peek_ticks();
    work();
    return host::clock::peek_ticks() - before;
}
