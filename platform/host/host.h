// The host: the monitor, keyboard, mouse, speaker and clock of the virtual PC.
// Two backends fill the same table of operations (host_backend.h): `sdl` (a real
// window) and `headless` (no window, scripted input). Nothing above platform/ sees
// which one runs, and no SDL type leaves platform/host.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Opens the backend chosen by QMX_HOST (after settings::load_from_environment).
// When the SDL window cannot be opened this prints one plain sentence that names the
// headless way and ends the process with exit code 1.
void start();
void stop();  // idempotent; runs from the platform's exit processing

// ----- the two ways to wait (the DOS idle call) ----------------------------------
// One turn of a loop waiting for the user (a key or a click). With a script, the next
// script line is carried out here and only here. Ends the process with exit code 3
// ("input script ended") when the script is used up, or at once for headless without
// a script.
void wait_for_user();
// One turn of a timed wait: one tick passes (virtual time), or a short sleep.
void wait_for_time();
// The run-time library's delay(): lets ms milliseconds pass.
void delay_ms(uint32_t ms);

// ----- clock -----------------------------------------------------------------------
// BIOS ticks since midnight, 32-bit, back to 0 at 1800B0h. Each read moves a virtual
// clock on by 1/256 tick.
uint32_t read_tick_count();
// Seconds since 1970 of the (virtual) time of day: the C library's time().
int64_t time_of_day();
// Broken-down local date and time for DOS date/time calls.
struct DateTime { int year, month, day, hour, minute, second, hundredths; };
DateTime date_time();

// ----- devices ---------------------------------------------------------------------
void beep(int hz, int ms);                     // square wave; headless: time passes only
void pump_events();                            // take window events now, never waits
void present();                                // show the current frame when it changed
bool snapshot(const std::string& path);        // PNG of the screen as shown

}  // namespace host
