// Switching the virtual PC on and off.
//
// Layer 1 of the program's layers, the bottom: the virtual PC. Nothing here includes
// the program; core/ and everything above call it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Reads the settings, sets up the heap, DOS, BIOS, ports, mouse and video, opens the
// host and ignores SIGINT, SIGQUIT and SIGXFSZ. Returns the program's DOS command line: argv[0]
// is the DOS path of the program file ("" below DOS 3.0), the rest is the host's
// arguments unchanged. The platform's own exit processing is registered with atexit
// here, so it runs after everything the program registers later.
std::vector<std::string> start(int argc, char** argv);

}  // namespace platform
