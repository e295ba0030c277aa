#include "output/channel.h"

#include <cstring>
#include <string>

#include "core/config.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/serial/serial.h"
#include "ui/input.h"
#include "ui/messages.h"

int escAbortsOutput = 0;
char outputFileName[output_file_name_size] = {};

namespace {

constexpr int first_com = 3;  // port numbers from here on are COM ports
constexpr int handshake_none = 0, handshake_dtr = 1, handshake_xon_xoff = 2, handshake_both = 3;
constexpr uint8_t xoff = 0x13, xon = 0x11;
constexpr int uart_data = 0, uart_line_status = 5, uart_modem_status = 6;

// BIOS port address words: 0..3 are COM1..COM4, 4..6 LPT1..LPT3.
int addressWordOf(int number) { return number < first_com ? 4 + number : number - first_com; }

bool lineReady(int number) {
    if (number < first_com) return (bios::printer_status(number) & bios::printer_not_busy) != 0;
    const uint16_t base = bios::com_address(number - first_com);
    if (base == 0) return false;
    if (config.handshake != handshake_dtr && config.handshake != handshake_both) return true;
    return (serial::in(static_cast<uint16_t>(base + uart_modem_status)) & (serial::msr_cts | serial::msr_dsr)) != 0;
}

// Question 4 over whatever is on the screen, with the pointer shown while it is up.
bool userGoesOn() {
    mouse_show();
    int saved = 0;
    const int answer = ask_question(4, nullptr, nullptr, nullptr, nullptr, &saved);
    mouse_hide();
    return answer == answer_yes;
}

// A key typed while a port waits: Esc gives up when the current job allows it; every
// other key is thrown away.
bool keyAbandons() {
    if (!key_waiting()) return false;
    return read_key() == KEY_ESC && escAbortsOutput;
}

// One turn of a serial wait: after more than the time-out, question 4 (a "Yes" starts a
// new wait); then a key. False when the byte is given up.
bool keepWaiting(uint32_t& start) {
    if (ticks_since(start) > printer_timeout_ticks) {
        if (!userGoesOn()) return false;
        start = read_ticks();
    }
    return !keyAbandons();
}

// Reads what the printer sent back: XOFF stops, XON goes on, the last one wins.
void drainReceived(uint16_t base, bool& stopped) {
    while (serial::in(static_cast<uint16_t>(base + uart_line_status)) & serial::lsr_data_ready) {
        const uint8_t b = serial::in(static_cast<uint16_t>(base + uart_data));
        if (b == xoff) stopped = true;
        if (b == xon) stopped = false;
    }
}

struct PortLabel {
    int number;
    const char* label;
};
// port number, its label in the Printer Options list, in the order the list shows them
constexpr PortLabel port_labels[] = {
    {0, "LPT1"}, {1, "LPT2"}, {2, "LPT3"}, {3, "COM1"}, {4, "COM2"}, {5, "COM3"}, {6, "COM4"},
};
static_assert(std::size(port_labels) == port_number_count);

}  // namespace

int portExists(int number) {
    if (number < 0 || number >= port_number_count) return 0;
    return bios::port_address(addressWordOf(number)) != 0 ? 1 : 0;
}

int portCount() {
    int count = 0;
    for (int number = 0; number < port_number_count; ++number) count += portExists(number);
    return count;
}

int portReady() {
    const int number = config.port;
    if (number >= 0 && number < port_number_count && lineReady(number)) return 1;
    // The question covers the picture that is about to be converted: keep what is under it.
    int saved = 0;
    return ask_question(4, nullptr, nullptr, nullptr, nullptr, &saved) == answer_yes ? 1 : 0;
}

int lptPutByte(int printer, int byte) {
    const uint32_t start = read_ticks();
    for (;;) {
        // Only the time-out bit counts: out of paper or an I/O error alone is "printed".
        if (!(bios::printer_print(printer, static_cast<uint8_t>(byte)) & bios::printer_timeout)) return 1;
        if (keyAbandons()) return 0;
        // After a first "Yes" the start is not renewed, so every failed attempt asks again.
        if (ticks_since(start) >= printer_timeout_ticks && !userGoesOn()) return 0;
    }
}

int comPutByte(int com, int byte) {
    bool stopped = false;
    uint32_t start = read_ticks();
    const uint16_t base = bios::com_address(com);
    if (base == 0) return 0;
    for (;;) {
        const uint8_t modem = serial::in(static_cast<uint16_t>(base + uart_modem_status));
        const bool lineUp = (modem & (serial::msr_cts | serial::msr_dsr)) != 0;
        drainReceived(base, stopped);
        bool send = true;
        switch (config.handshake) {
        case handshake_none: break;
        case handshake_dtr: send = lineUp; break;
        case handshake_xon_xoff: send = !stopped; break;
        case handshake_both: send = lineUp && !stopped; break;
        }
        if (send) {
            // A UART's transmitter empties within a character time; one whose line stays
            // full (a reader that stopped reading) gets the same time-out and question,
            // so that the program never waits without a way out.
            while (!(serial::in(static_cast<uint16_t>(base + uart_line_status)) & serial::lsr_thr_empty))
                if (!keepWaiting(start)) return 0;
            serial::out(static_cast<uint16_t>(base + uart_data), static_cast<uint8_t>(byte));
            return 1;
        }
        if (!keepWaiting(start)) return 0;
    }
}

int portPutByte(int byte) {
    const int number = config.port;
    if (number < first_com) return lptPutByte(number, byte);
    return comPutByte(number - first_com, byte);
}

int portListPosition(int number) {
    int position = 0, found = -1;
    for (const PortLabel& p : port_labels) {
        if (p.number > number) break;
        if (portExists(p.number)) found = position++;
    }
    return found < 0 ? 0 : found;
}

const char* portListEntry(int position, int* number) {
    for (const PortLabel& p : port_labels) {
        if (!portExists(p.number)) continue;
        if (position-- == 0) {
            if (number) *number = p.number;
            return p.label;
        }
    }
    return nullptr;
}

void pathBesideOutput(char* result, const char* file, const char* extension) {
    dos::PathParts parts = dos::split_path(outputFileName);
    parts.name = file;
    parts.ext = extension;  // with or without its point, as the path merge takes it
    const std::string path = dos::merge_path(parts);
    std::strncpy(result, path.c_str(), output_file_name_size - 1);
    result[output_file_name_size - 1] = '\0';
}
