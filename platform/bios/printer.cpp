#include <array>
#include <memory>

#include "platform/bios/bios.h"
#include "platform/bios/bios_internal.h"
#include "platform/host/port_sink.h"
#include "platform/settings.h"

namespace bios {
namespace {

std::array<std::unique_ptr<host::PortSink>, 3> printers;

constexpr uint8_t status_ready = printer_not_busy | printer_selected;

host::PortSink* printer_sink(int printer) {
    if (printer < 0 || printer >= static_cast<int>(printers.size())) return nullptr;
    return printers[static_cast<std::size_t>(printer)].get();
}

}  // namespace

void open_printers() {
    close_printers();
    const auto& s = settings::get();
    for (std::size_t i = 0; i < printers.size(); ++i)
        if (s.lpt[i]) printers[i] = host::PortSink::open(*s.lpt[i], false);
}

void close_printers() {
    for (auto& p : printers) p.reset();
}

// A byte the port cannot take comes back with the time-out bit, as the BIOS reports a
// printer that stays busy; the caller's own time-out decides. Like the BIOS, the
// service first waits a moment (about a tick) for the printer, so that a program
// trying again and again does not keep the processor busy.
uint8_t printer_print(int printer, uint8_t byte) {
    host::PortSink* sink = printer_sink(printer);
    if (!sink) return printer_timeout;
    host::PortSink::Result result = sink->put(byte);
    if (result == host::PortSink::Result::busy && sink->wait_a_tick(true, false)) result = sink->put(byte);
    else if (result == host::PortSink::Result::gone) sink->wait_a_tick(true, false);
    switch (result) {
    case host::PortSink::Result::sent: return status_ready;
    case host::PortSink::Result::busy: return printer_timeout | printer_selected;
    case host::PortSink::Result::gone: break;
    }
    return printer_timeout | printer_io_error;
}

uint8_t printer_status(int printer) {
    host::PortSink* sink = printer_sink(printer);
    if (!sink) return printer_timeout;
    if (sink->can_take()) return status_ready;
    return sink->gone() ? printer_io_error : printer_selected;
}

}  // namespace bios
