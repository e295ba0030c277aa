/*
 * Ends the program on a fatal inconsistency, first running the installed cleanup, if there is one.
 */
#include "core/internal_error.h"

#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"

namespace {
// Null until a display routine is installed; the report is then printed directly.
void (*cleanup)() = nullptr;
}

void set_internal_error_cleanup(void (*leaveGraphics)()) { cleanup = leaveGraphics; }

[[noreturn]] void InternalError(const char* module, int line) {
    if (cleanup) cleanup();
    std::string text = std::string("Internal Error: ") + module + " line " + std::to_string(line) + "\n";
    dos::print(text.c_str());
    std::exit(1);
}
