// BIOS services of the virtual PC: keyboard buffer and shift flags (int 16h), the tick
// count (0040h:006Ch), the equipment word (int 11h), the printer service (int 17h), the
// port address table (0040h:0000h and 0040h:0008h), the video mode byte (0040h:0049h)
// and the text cursor (int 10h function 02h).
#pragma once

#include <cstdint>

namespace bios {

// Power-on: empties the keyboard buffer, clears the shift flags and opens the printer
// ports configured by QMX_LPT1 .. QMX_LPT3 (files are created or truncated).
void start();
void stop();  // closes the printer ports (a printer command is waited for)

// ----- keyboard ------------------------------------------------------------------
constexpr int keyboard_buffer_size = 15;  // keys the BIOS buffer holds, as on the PC

struct Key {
    uint8_t ascii = 0;  // character code, 0 for extended keys
    uint8_t scan = 0;   // scan code
};

// Shift flag bits of 0040h:0017h.
constexpr uint8_t right_shift = 0x01, left_shift = 0x02, ctrl = 0x04, alt = 0x08;

// Function 01h: a key is waiting. Polls the host's input queue but never waits and
// never takes a script line.
bool key_available();
// Function 00h: takes the next key, waiting for the user (the host's user idle call)
// while the buffer is empty.
Key read_key();
// Function 00h without waiting; false when the buffer is empty.
bool take_key(Key& out);
uint8_t shift_flags();
void flush_keys();

// Host side: a key typed by the user. A full buffer drops it (the PC beeps).
bool push_key(Key k);
void set_shift_flags(uint8_t flags);

// ----- clock ---------------------------------------------------------------------
constexpr double ticks_per_second = 1193182.0 / 65536.0;
constexpr uint32_t ticks_per_day = 0x1800B0;  // the count returns to 0 at midnight
// The tick count since midnight. Each read lets the virtual clock move on a little
// (see platform/host), so busy waits end.
uint32_t ticks();

// ----- equipment and ports -------------------------------------------------------
uint16_t equipment_word();           // one diskette drive, two when QMX_DRIVE_B is set
uint16_t port_address(int word);     // words 0..3 = COM1..COM4, 4..6 = LPT1..LPT3; 0 = none
uint16_t lpt_address(int printer);   // printer 0..2
uint16_t com_address(int com);       // com 0..3

// int 17h: function 0 prints one byte, function 2 reads the status. The status bits:
constexpr uint8_t printer_timeout = 0x01, printer_io_error = 0x08, printer_selected = 0x10,
                  printer_out_of_paper = 0x20, printer_ack = 0x40, printer_not_busy = 0x80;
uint8_t printer_print(int printer, uint8_t byte);
uint8_t printer_status(int printer);

// ----- video ---------------------------------------------------------------------
uint8_t video_mode_byte();
void set_video_mode_byte(uint8_t mode);
void set_cursor_position(int page, int row, int column);

}  // namespace bios
