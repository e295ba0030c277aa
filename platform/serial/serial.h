// COM ports of the virtual PC: the UART registers the program polls (data at base + 0,
// line status at base + 5, modem status at base + 6), on a host device, file or pipe.
#pragma once

#include <cstdint>

namespace serial {

constexpr uint16_t com_base[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};

// Opens the ports configured by QMX_COM1 .. QMX_COM4 (files are created or truncated).
void open_ports();
void close_ports();
bool exists(int com);  // com 0..3

// Port input and output on the UART register addresses of an existing port.
uint8_t in(uint16_t io_address);
void out(uint16_t io_address, uint8_t value);

// For tests of handshaking: the modem status register of an existing port shows
// `status` whatever its device reports (a printer that raises only DSR, or no line at
// all); -1 gives the device's own lines back. Reset by open_ports.
void force_modem_status(int com, int status);

constexpr uint8_t lsr_data_ready = 0x01, lsr_thr_empty = 0x20;
constexpr uint8_t msr_cts = 0x10, msr_dsr = 0x20;

}  // namespace serial
