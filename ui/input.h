// All user input: keys, the mouse buttons and the BIOS tick count merged into one stream
// of event codes. The pointer itself, which every drawing hides, is the video layer's.
#pragma once

#include <cstdint>

#include "video/pointer.h"  // the pointer is part of every wait for input

// Mouse events; keys are 1 .. 255 or 256 + scan code.
constexpr int EV_CLICK = -1;
constexpr int EV_RIGHT_CLICK = -2;
constexpr int EV_HELD = -3;
constexpr int EV_DOUBLE_CLICK = -4;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SHIFT_TAB = 256 + 15;
constexpr int KEY_F1 = 256 + 59, KEY_F2 = 256 + 60, KEY_F3 = 256 + 61, KEY_F4 = 256 + 62, KEY_F5 = 256 + 63,
              KEY_F6 = 256 + 64, KEY_F7 = 256 + 65, KEY_F8 = 256 + 66, KEY_F9 = 256 + 67, KEY_F10 = 256 + 68;
constexpr int KEY_HOME = 256 + 71;
constexpr int KEY_UP = 256 + 72;
constexpr int KEY_PGUP = 256 + 73;
constexpr int KEY_LEFT = 256 + 75;
constexpr int KEY_RIGHT = 256 + 77;
constexpr int KEY_END = 256 + 79;
constexpr int KEY_DOWN = 256 + 80;
constexpr int KEY_PGDN = 256 + 81;
constexpr int KEY_INS = 256 + 82;
constexpr int KEY_DEL = 256 + 83;

// Waits for the next event, calling idle (when given) and then the platform's wait for
// the user on every turn that finds nothing.
int get_event(void (*idle)());
// Discards waiting keys and counted left-button presses.
void flush_input();
int key_waiting();
int read_key();  // waits; character code, or 256 + scan code for extended keys

// The BIOS tick count (about 18.2 a second, back to 0 at midnight).
uint32_t read_ticks();
// Ticks from `then` to `now`, across midnight too; no wait lasts a day.
uint32_t tick_difference(uint32_t now, uint32_t then);
uint32_t ticks_since(uint32_t then);

// While a source is set, get_event hands out its codes instead of the user's (the
// scripted demos); the source receives the caller's idle function. Null = none.
void set_demo_event_source(int (*source)(void (*idle)()));
