// The host of a program that never opens a window (the command-line converter): the
// window backend is absent, so a build of the virtual PC without it does not load the
// windowing library at all. Asked for anyway, it cannot open.
#include "platform/host/host_backend.h"

namespace host {
namespace {

bool cannot_open(bool) { return false; }
void nothing() {}
void idle_nothing(int) {}
void beep_nothing(int, int) {}

constexpr Backend absent{"none", cannot_open, nothing, nothing, nothing, idle_nothing, beep_nothing, nothing};

}  // namespace

const Backend& sdl_backend() { return absent; }

}  // namespace host
