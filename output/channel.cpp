#include "output/channel.h"

#include "core/config.h"
#include "platform/bios/bios.h"
#include "platform/serial/serial.h"
#include "ui/messages.h"

int escAbortsOutput = 0;
char outputFileName[output_file_name_size] = {};

namespace {

constexpr int first_com = 3;  // port numbers from here on are COM ports
constexpr int handshake_dtr = 1, handshake_both = 3;

// BIOS port address words: 0..3 are COM1..COM4, 4..6 LPT1..LPT3.
int addressWordOf(int number) { return number < first_com ? 4 + number : number - first_com; }

bool lineReady(int number) {
    if (number < first_com) return (bios::printer_status(number) & bios::printer_not_busy) != 0;
    const uint16_t base = bios::com_address(number - first_com);
    if (base == 0) return false;
    if (config.handshake != handshake_dtr && config.handshake != handshake_both) return true;
    return (serial::in(static_cast<uint16_t>(base + 6)) & (serial::msr_cts | serial::msr_dsr)) != 0;
}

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
