// The output channel: which printer ports exist, whether the configured one is ready,
// the Esc rule for port waits and the name of the current output file.
#pragma once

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
