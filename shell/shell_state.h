// Process-wide state of the program shell that other modules read.
#pragma once

#include <cstdint>

extern const char* programPath;  // the program file as DOS names it
extern char programDir[81];      // drive and directory of programPath
extern int forcedAdapter;        // adapter code forced by a switch, 0 = none
extern int noMouse;              // 1 when the N switch was given
