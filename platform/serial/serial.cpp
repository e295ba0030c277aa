#include "platform/serial/serial.h"

#include <array>
#include <cstdio>
#include <memory>

#include "platform/host/host.h"
#include "platform/host/port_sink.h"
#include "platform/settings.h"

namespace serial {
namespace {

std::array<std::unique_ptr<host::PortSink>, 4> ports;
std::array<bool, 4> lost_warned{};
// A byte went out or came in since the modem status was last read. A program that
// reads the modem status again without having moved a byte is waiting for the line
// (a printer that sent XOFF, or dropped CTS and DSR).
std::array<bool, 4> moved{};
std::array<int, 4> forced_modem_status{-1, -1, -1, -1};

std::size_t index_of(const host::PortSink* port) {
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i].get() == port) return i;
    return 0;
}

// UART register offsets from the port's base address.
constexpr uint16_t reg_data = 0, reg_line_status = 5, reg_modem_status = 6;

host::PortSink* port_at(uint16_t io_address, uint16_t& reg) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] && io_address >= com_base[i] && io_address < com_base[i] + 8) {
            reg = static_cast<uint16_t>(io_address - com_base[i]);
            return ports[i].get();
        }
    }
    return nullptr;
}

}  // namespace

void open_ports() {
    close_ports();
    const auto& s = settings::get();
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (s.com[i]) ports[i] = host::PortSink::open(*s.com[i], true);
    lost_warned = {};
    moved.fill(true);
    forced_modem_status.fill(-1);
}

void force_modem_status(int com, int status) {
    if (com >= 0 && com < 4) forced_modem_status[static_cast<std::size_t>(com)] = status;
}

void close_ports() {
    for (auto& p : ports) p.reset();
}

bool exists(int com) { return com >= 0 && com < 4 && ports[static_cast<std::size_t>(com)] != nullptr; }

uint8_t in(uint16_t io_address) {
    uint16_t reg = 0;
    host::PortSink* port = port_at(io_address, reg);
    if (!port) return 0xFF;  // nothing answers on the bus
    const std::size_t i = index_of(port);
    switch (reg) {
    case reg_data: {
        uint8_t b = 0;
        if (!port->take_byte(b)) return 0;
        moved[i] = true;
        return b;
    }
    case reg_line_status: {
        // Polled while a byte waits to go out: the window stays responsive meanwhile.
        host::pump_events();
        // A line with nothing attached (a device not plugged in, a command that has
        // ended) still shifts its bytes out, as a UART does. One that is attached but
        // cannot take the byte is given a moment (about a tick) to take it.
        auto transmitter_empty = [&] { return !port->attached() || port->can_take(); };
        bool empty = transmitter_empty();
        if (!empty && !port->byte_waiting() && port->wait_a_tick(true, true)) empty = transmitter_empty();
        uint8_t lsr = 0;
        if (port->byte_waiting()) lsr |= lsr_data_ready;
        if (empty) lsr |= lsr_thr_empty;
        return lsr;
    }
    case reg_modem_status: {
        // Waiting for the line: answered when a byte comes in, or after a tick.
        if (!moved[i]) port->wait_a_tick(false, true);
        moved[i] = false;
        if (forced_modem_status[i] >= 0) return static_cast<uint8_t>(forced_modem_status[i]);
        bool cts = false, dsr = false;
        port->modem_lines(cts, dsr);
        return static_cast<uint8_t>((cts ? msr_cts : 0) | (dsr ? msr_dsr : 0));
    }
    default: return 0;
    }
}

// Only the data register does something: speed, word format and the modem control
// outputs stay as the system set them.
void out(uint16_t io_address, uint8_t value) {
    uint16_t reg = 0;
    host::PortSink* port = port_at(io_address, reg);
    if (!port || reg != reg_data) return;
    moved[index_of(port)] = true;
    if (port->put(value) == host::PortSink::Result::sent || port->attached() || lost_warned[index_of(port)]) return;
    lost_warned[index_of(port)] = true;
    std::fprintf(stderr, "%s takes no bytes; what is sent to its serial port is lost\n", port->setting().c_str());
}

}  // namespace serial
