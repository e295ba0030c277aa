/*
 * Saves five interrupt vectors, puts its own handlers in their place and restores the old ones on
 * request. The handler for 24h and the wrapper around 21h work as a pair through
 * criticalErrorSeen: the wrapper clears it, runs the call through saved21, and turns a flag set
 * meanwhile into carry with AX 0.
 */
#include "shell/hooks.h"

#include "platform/dos/dos.h"

volatile uint8_t criticalErrorSeen = 0;

namespace {

dos::Handler saved1B = nullptr, saved21 = nullptr, saved23 = nullptr, saved24 = nullptr, saved05 = nullptr;
bool breakHooked = false, printScreenHooked = false;

void doNothing(dos::Call&) {}

// The ignore answer (AL = 0): the DOS-call wrapper turns the flag into a failed call.
void criticalErrorHandler(dos::Call& call) {
    criticalErrorSeen = 0xFF;
    call.ax = 0;
}

// Every DOS call passes here: a critical error during the call fails it with code 0.
void dosCallWrapper(dos::Call& call) {
    criticalErrorSeen = 0;
    saved21(call);
    if (criticalErrorSeen) {
        call.carry = true;
        call.ax = 0;
    }
}

}  // namespace

void hookBreakAndErrors() {
    // A second pass would save our own handlers as the originals, and dosCallWrapper would then
    // call itself through saved21.
    if (breakHooked) return;
    saved1B = dos::get_vector(0x1B);
    saved23 = dos::get_vector(0x23);
    saved24 = dos::get_vector(0x24);
    saved21 = dos::get_vector(0x21);
    dos::set_vector(0x1B, doNothing);
    dos::set_vector(0x23, doNothing);
    dos::set_vector(0x24, criticalErrorHandler);
    // saved21 has to be set before this, since the wrapper calls through it.
    dos::set_vector(0x21, dosCallWrapper);
    breakHooked = true;
}

void unhookBreakAndErrors() {
    if (!breakHooked) return;
    dos::set_vector(0x21, saved21);
    dos::set_vector(0x1B, saved1B);
    dos::set_vector(0x23, saved23);
    dos::set_vector(0x24, saved24);
    breakHooked = false;
}

void hookPrintScreen() {
    if (printScreenHooked) return;
    saved05 = dos::get_vector(0x05);
    dos::set_vector(0x05, doNothing);
    printScreenHooked = true;
}

void unhookPrintScreen() {
    if (!printScreenHooked) return;
    dos::set_vector(0x05, saved05);
    printScreenHooked = false;
}

int dosVersionAtLeast(int major, int minor) {
    unsigned runningMajor = static_cast<unsigned>(dos::version_major());
    unsigned runningMinor = static_cast<unsigned>(dos::version_minor());
    // The minor number counts only when the majors are equal: asked for 2.0, DOS 3.x passes on the
    // major alone and 1.x fails.
    if (runningMajor != static_cast<unsigned>(major)) return runningMajor > static_cast<unsigned>(major) ? -1 : 0;
    return runningMinor >= static_cast<unsigned>(minor) ? -1 : 0;
}
