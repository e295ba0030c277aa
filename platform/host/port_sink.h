// What stands behind a printer or serial port of the virtual PC (QMX_LPTn, QMX_COMn):
// a host device (a terminal is put in raw mode, its speed and word format left as
// the system set them), a file (created or truncated when the first byte is sent), or
// "|command" (the bytes go to the command's standard input; at the end its input is
// closed and it finishes on its own). Every write hands one byte over before it
// returns; nothing is buffered here.
#pragma once

#include <termios.h>

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class PortSink {
public:
    enum class Result { sent, busy, gone };

    // `duplex`: the device is opened for reading too (serial ports).
    static std::unique_ptr<PortSink> open(const std::string& setting, bool duplex);
    ~PortSink();
    PortSink(const PortSink&) = delete;
    PortSink& operator=(const PortSink&) = delete;

    Result put(uint8_t byte);   // busy: cannot take it right now; gone: never again
    bool can_take();            // a byte would be taken right now
    bool gone();                // a command that has ended, a file that cannot be written
    // Something takes the bytes: a device that opens, a file, a command still running.
    bool attached();
    bool byte_waiting();        // a received byte (terminal devices only)
    bool take_byte(uint8_t& byte);
    // Modem status lines of a terminal device: CTS and DSR. Sinks without modem lines
    // (files, pipes, pseudo-terminals) report both on.
    void modem_lines(bool& cts, bool& dsr);
    const std::string& setting() const { return setting_; }

    // The wait of a port that has nothing to do yet, as a BIOS waits a moment for a
    // printer: until the sink can take a byte (`output`) or has received one (`input`),
    // for at most one BIOS tick, without using the processor. True when it can. In
    // virtual time the host waits at most half a millisecond for a device that can be
    // watched, and when the sink still cannot, the tick passes on the virtual clock.
    bool wait_a_tick(bool output, bool input);

private:
    enum class Kind { device, file, pipe };
    PortSink(std::string setting, Kind kind, bool duplex);
    bool ensure_open();
    void open_device();
    void open_file();
    enum class Watched { ready, waited, nothing };
    Watched watch(bool output, bool input, int max_us);

    std::string setting_;
    Kind kind_;
    bool duplex_;
    int fd_ = -1;
    int child_ = -1;        // the command's process
    bool gone_ = false;
    bool terminal_ = false;
    bool saved_termios_ = false;
    termios saved_{};       // the terminal's settings as found
    int lookahead_ = -1;    // a received byte not yet taken
};

}  // namespace host
