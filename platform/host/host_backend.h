// The table of operations a host backend fills (private to platform/host).
#pragma once

#include <cstdint>

namespace host {

struct Backend {
    const char* name;
    bool (*open)(bool scripted);    // false when the backend cannot start
    void (*close)();
    void (*pump_events)();          // window events; without a script also keys and the mouse
    void (*present)();              // redraw the window from video memory when changed
    void (*idle)(int max_ms);       // wait up to max_ms for window events (no busy CPU)
    void (*beep)(int hz, int ms);   // start the tone; the caller lets the time pass
    void (*keep_text_screen)();     // at exit with text on screen: wait for a key or close
};

// The window: SDL, loaded when the first window opens (in a program built without a
// window, platform/host/no_window.cpp: a backend that cannot open).
const Backend& sdl_backend();
const Backend& headless_backend();

}  // namespace host
