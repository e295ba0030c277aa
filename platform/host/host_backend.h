// The table of operations a host backend fills (private to platform/host).
#pragma once

#include <cstdint>

namespace host {

struct Backend {
    const char* name;
    bool (*open)();                 // false when the backend cannot start
    void (*close)();
    void (*pump_events)();          // real input into the BIOS buffer and the mouse
    void (*present)();              // redraw the window from video memory when changed
    void (*idle)();                 // a short sleep while waiting (no busy CPU)
    void (*beep)(int hz, int ms);
    void (*keep_text_screen)();     // at exit with text on screen: wait for a key or close
};

const Backend& sdl_backend();
const Backend& headless_backend();

}  // namespace host
