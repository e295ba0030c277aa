// Who the program is and how it was started: its file as DOS names it, its folder, and
// the command-line switches every layer may consult. Set once by the start-up.
//
// Layer 2, core/: what the whole program shares (the settings record, the colour map,
// InternalError, the program file and its path, the switches, file-name helpers). It
// includes platform/ only; every layer above reads it.
#pragma once

#include <cstdint>

extern const char* programPath;  // the program file as DOS names it
extern char programDir[81];      // drive and directory of programPath
extern int forcedAdapter;        // adapter code forced by a switch, 0 = none
extern int noMouse;              // 1 when the N switch was given
