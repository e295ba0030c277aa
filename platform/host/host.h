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

// At exit: when the program leaves text on the text screen, the window stays until a
// key or the close button (SDL host taking input from the window; otherwise nothing).
void keep_text_screen();

// The platform's own clean-up, for the ways out that cannot go through exit(): the
// window closed (the PC switched off) and a script ending during exit processing.
void set_shutdown_handler(void (*handler)());
// Ends the process at once, as switching the PC off would: standard streams flushed,
// the shutdown handler run, no atexit processing.
[[noreturn]] void power_off(int exit_code);
// Runs at every wait of the program (for the user, for time, a delay): the work it
// finished meanwhile is done with (DOS gives files being written their names).
void set_wait_handler(void (*handler)());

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
// PNG of the screen as shown; a relative path lies in QMX_SNAPSHOTS.
bool snapshot(const std::string& path);

}  // namespace host
