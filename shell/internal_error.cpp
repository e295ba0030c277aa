/*
 * Leaves graphics before printing the report, then ends through std::exit, so an exitHandler
 * registered with atexit still runs.
 */
#include "shell/internal_error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "video/vidstuff.h"

[[noreturn]] void InternalError(const char* module, int line) {
    close_video();
    std::string text = std::string("Internal Error: ") + module + " line " + std::to_string(line) + "\n";
    dos::print(text.c_str());
    std::exit(1);
}
