// The fatal consistency report every module uses: leaves graphics mode, prints
// "Internal Error: <module> line <n>" on standard output and exits with code 1.
#pragma once

[[noreturn]] void InternalError(const char* module, int line);

// How InternalError gets back to the text screen: the video layer installs this when it
// takes over the display, since the report must be readable.
void set_internal_error_cleanup(void (*leaveGraphics)());
