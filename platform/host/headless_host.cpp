#include "platform/host/host_backend.h"

namespace host {
namespace {

// No window: the screen exists only in snapshots, and input only in the script.
bool open_headless(bool) { return true; }
void nothing() {}
void idle_headless(int) {}
void beep_headless(int, int) {}

constexpr Backend headless{"headless", open_headless, nothing, nothing, nothing, idle_headless, beep_headless, nothing};

}  // namespace

const Backend& headless_backend() { return headless; }

}  // namespace host
