// The output channel: which printer ports exist, whether the configured one is ready,
// one byte to a parallel or serial port with the printer time-out and its question, the
// Esc rule for port waits and the name of the current output file. The drivers write
// through output/put.h, which comes here for the port.
#pragma once

#include <cstdint>

#include "core/file_names.h"

// When set, Esc pressed while a port waits makes the byte fail (Print a File sets it;
// the stereogram pass clears it, so keys during its port waits are thrown away).
extern int escAbortsOutput;

// The disk file of the current stereogram pass; empty when the output goes to the
// printer. A DOS path of at most 80 characters.
constexpr int output_file_name_size = max_path_chars + 1;
extern char outputFileName[output_file_name_size];

// Port numbers as Config stores them: 0..2 = LPT1..LPT3, 3..6 = COM1..COM4.
constexpr int port_number_count = 7;

// 1 when the BIOS data area holds an address for that port, else 0.
int portExists(int number);
// The number of existing ports, LPT and COM together.
int portCount();
// Checks the configured port before output starts; when it is not ready asks question
// 4 and goes on only after "Yes". Nonzero when output may start.
int portReady();

// The printer time-out: after this many ticks of a port refusing a byte, question 4.
constexpr uint32_t printer_timeout_ticks = 360;

// One byte through the BIOS printer service of printer 0..2; 1 when it was taken.
int lptPutByte(int printer, int byte);
// One byte to COM port 0..3 with the handshaking of Config; 1 when it was sent.
int comPutByte(int com, int byte);
// One byte to the port Config names.
int portPutByte(int byte);

// The list of existing ports, LPT1..LPT3 then COM1..COM4: the position of a port (of the
// last existing one before it when it does not exist, 0 when there is none), and the
// label ("LPT1" .. "COM4") and port number at a position (null beyond the list).
int portListPosition(int number);
const char* portListEntry(int position, int* number);

// `file` with `extension` (given with or without its point; "" for none) in the drive
// and directory of outputFileName (the result buffer holds output_file_name_size bytes).
void pathBesideOutput(char* result, const char* file, const char* extension);
