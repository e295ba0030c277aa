#include "platform/host/port_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/host/clock.h"

namespace host {
namespace {

constexpr int command_end_ms = 200;  // how long a print command is given at the end
constexpr int command_poll_ms = 5;
constexpr int tick_us = 54925;         // one BIOS tick of real time
constexpr int virtual_wait_us = 500;   // the real wait behind a virtual tick

bool writable_now(int fd, bool& hung_up) {
    pollfd p{fd, POLLOUT, 0};
    hung_up = false;
    if (poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLERR | POLLHUP)) {
        hung_up = true;
        return false;
    }
    return (p.revents & POLLOUT) != 0;
}

// Raw mode: no line editing, echo, signals or translations; speed, character size,
// parity and stop bits stay as the system set them.
void make_raw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

// The command's shell starts with the signal dispositions of a fresh process.
[[noreturn]] void run_command(int read_end, const std::string& command) {
    dup2(read_end, 0);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT}) std::signal(sig, SIG_DFL);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

}  // namespace

PortSink::PortSink(std::string setting, Kind kind, bool duplex)
    : setting_(std::move(setting)), kind_(kind), duplex_(duplex) {}

std::unique_ptr<PortSink> PortSink::open(const std::string& setting, bool duplex) {
    if (!setting.empty() && setting[0] == '|') {
        std::unique_ptr<PortSink> sink(new PortSink(setting, Kind::pipe, duplex));
        // A command that has ended must show as a failing port, not kill the process.
        std::signal(SIGPIPE, SIG_IGN);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            sink->gone_ = true;
            return sink;
        }
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) run_command(fds[0], setting.substr(1));
        close(fds[0]);
        if (pid < 0) {
            close(fds[1]);
            sink->gone_ = true;
            return sink;
        }
        sink->child_ = pid;
        sink->fd_ = fds[1];
        fcntl(sink->fd_, F_SETFL, fcntl(sink->fd_, F_GETFL) | O_NONBLOCK);
        return sink;
    }
    // A path under /dev names a device even while it is missing (a printer not plugged in).
    struct stat st{};
    bool device = setting.rfind("/dev/", 0) == 0 ||
                  (stat(setting.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)));
    std::unique_ptr<PortSink> sink(new PortSink(setting, device ? Kind::device : Kind::file, duplex));
    // A file is created (or emptied) only by the first byte sent to it: a run that
    // prints nothing leaves whatever the setting names as it was.
    if (device) sink->open_device();
    return sink;
}

void PortSink::open_file() {
    fd_ = ::open(setting_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    std::fprintf(stderr, "%s cannot be created: %s\n", setting_.c_str(), std::strerror(errno));
    gone_ = true;
}

// A device that is not there yet (a printer switched off) is tried again at each use.
void PortSink::open_device() {
    int flags = (duplex_ ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(setting_.c_str(), flags);
    if (fd_ < 0) return;
    terminal_ = isatty(fd_) != 0;
    if (terminal_) {
        saved_termios_ = tcgetattr(fd_, &saved_) == 0;
        make_raw(fd_);
    }
}

bool PortSink::ensure_open() {
    if (gone_) return false;
    if (fd_ < 0 && kind_ == Kind::device) open_device();
    return fd_ >= 0;
}

PortSink::~PortSink() {
    if (fd_ >= 0) {
        if (saved_termios_) tcsetattr(fd_, TCSADRAIN, &saved_);
        close(fd_);
    }
    // The command gets the end of its input and has every byte by now: a print queue
    // finishes on its own. It is given a moment, so that a quick one is done (and
    // reaped) before the program ends, but it is neither waited for nor killed.
    if (child_ > 0) {
        for (int waited_ms = 0; waited_ms < command_end_ms; waited_ms += command_poll_ms) {
            pid_t done = waitpid(child_, nullptr, WNOHANG);
            if (done == child_ || (done < 0 && errno != EINTR)) break;
            usleep(command_poll_ms * 1000);
        }
    }
}

PortSink::Result PortSink::put(uint8_t byte) {
    if (kind_ == Kind::file && fd_ < 0 && !gone_) open_file();
    if (!ensure_open()) return gone_ ? Result::gone : Result::busy;
    for (;;) {
        ssize_t n = write(fd_, &byte, 1);
        if (n == 1) return Result::sent;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) {
            gone_ = true;
            return Result::gone;
        }
        if (n < 0 && kind_ == Kind::device && errno != EAGAIN) {
            // The device went away (unplugged, switched off): open it again next time.
            close(fd_);
            fd_ = -1;
        }
        return Result::busy;
    }
}

bool PortSink::can_take() {
    if (kind_ == Kind::file) return !gone_;
    if (!ensure_open()) return false;
    bool hung_up = false;
    bool ok = writable_now(fd_, hung_up);
    if (hung_up && kind_ == Kind::pipe) gone_ = true;
    return ok;
}

bool PortSink::gone() {
    if (!gone_ && kind_ == Kind::pipe && fd_ >= 0) {
        bool hung_up = false;
        writable_now(fd_, hung_up);
        if (hung_up) gone_ = true;
    }
    return gone_;
}

bool PortSink::attached() {
    if (kind_ == Kind::file) return !gone_;
    return ensure_open() && !gone();
}

bool PortSink::byte_waiting() {
    if (lookahead_ >= 0) return true;
    if (!terminal_ || !ensure_open()) return false;
    uint8_t b = 0;
    if (read(fd_, &b, 1) == 1) lookahead_ = b;
    return lookahead_ >= 0;
}

bool PortSink::take_byte(uint8_t& byte) {
    if (!byte_waiting()) return false;
    byte = static_cast<uint8_t>(lookahead_);
    lookahead_ = -1;
    return true;
}

void PortSink::modem_lines(bool& cts, bool& dsr) {
    cts = dsr = true;
    if (kind_ == Kind::pipe && gone()) {
        cts = dsr = false;  // nothing is attached any more
        return;
    }
    if (!terminal_) {
        if (kind_ == Kind::device && !ensure_open()) cts = dsr = false;
        return;
    }
    int bits = 0;
    if (ensure_open() && ioctl(fd_, TIOCMGET, &bits) == 0) {
        cts = (bits & TIOCM_CTS) != 0;
        dsr = (bits & TIOCM_DSR) != 0;
    }
}

// Waits on the descriptor for what was asked, up to max_us. A sink with nothing to
// watch (a command that has ended, a device not plugged in, a line that cannot receive)
// answers at once and leaves the waiting to the caller.
PortSink::Watched PortSink::watch(bool output, bool input, int max_us) {
    if (output && can_take()) return Watched::ready;
    input = input && terminal_;
    if (input && byte_waiting()) return Watched::ready;
    if ((!output && !input) || kind_ == Kind::file || !ensure_open() || gone_) return Watched::nothing;
    pollfd p{fd_, static_cast<short>((output ? POLLOUT : 0) | (input ? POLLIN : 0)), 0};
    const timespec timeout{0, static_cast<long>(max_us) * 1000};
    if (ppoll(&p, 1, &timeout, nullptr) <= 0) return Watched::waited;
    // A hang-up stays: watching it again would return at once, again and again.
    if ((p.revents & (POLLERR | POLLHUP)) && !(input && (p.revents & POLLIN))) {
        if (kind_ == Kind::pipe) gone_ = true;
        return Watched::nothing;
    }
    if ((output && can_take()) || (input && byte_waiting())) return Watched::ready;
    return Watched::waited;
}

bool PortSink::wait_a_tick(bool output, bool input) {
    const bool virtual_time = clock::is_virtual();
    const Watched w = watch(output, input, virtual_time ? virtual_wait_us : tick_us);
    if (w == Watched::ready) return true;
    if (virtual_time) clock::pass_ticks(1);
    else if (w == Watched::nothing) usleep(tick_us);
    return false;
}

}  // namespace host
