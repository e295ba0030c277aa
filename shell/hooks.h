// The interrupt hooks held for the whole run: Ctrl-Break, Ctrl-C and Print Screen do
// nothing, and a critical error inside a DOS call makes that call fail instead of
// showing DOS's abort/retry/ignore prompt.
#pragma once

#include <cstdint>

void hookBreakAndErrors();
void unhookBreakAndErrors();
void hookPrintScreen();
void unhookPrintScreen();
// -1 (true) when the running DOS is at least major.minor, else 0.
int dosVersionAtLeast(int major, int minor);

// Set to FFh by the critical-error handler during a DOS call; cleared before each call.
extern volatile uint8_t criticalErrorSeen;
