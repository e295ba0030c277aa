// The clock of the virtual PC. With an input script (and always headless) time is
// virtual: it starts at QMX_TIME and moves only when the platform lets it, so a
// script gives the same screens and files on every run. Without one it is the host's
// real time of day.
#pragma once

#include <cstdint>

#include "platform/host/host.h"
#include "platform/settings.h"

namespace host::clock {

void start_virtual(const settings::TimeOfDay& start);
void start_real();
bool is_virtual();

// Virtual time only; nothing happens on the real clock.
void pass_ticks(uint32_t ticks);
void pass_ms(uint32_t ms);

// BIOS ticks since midnight; a read moves the virtual clock on by 1/256 tick.
uint32_t read_ticks();
uint32_t peek_ticks();  // the same without moving the clock

// Real time only: milliseconds until the tick count next changes (at least 1). Until
// then a program waiting for the user can see nothing new but input.
int ms_to_next_tick();

int64_t unix_time();   // seconds since 1970 of the time of day
DateTime date_time();

}  // namespace host::clock
