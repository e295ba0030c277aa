/*
 * Keeps one time of day, either a virtual count that calls push forward or the host's own clock.
 * Virtual time is a day number plus units_in_day; once start_virtual has set it, advance() moves
 * it and carries midnights into days_passed. Ticks, Unix time and the calendar date are divided
 * out of these same values, so they agree. The real branches read the host afresh on each call and
 * keep nothing.
 */
#include "platform/host/clock.h"

#include <ctime>

#include "platform/bios/bios.h"

namespace host::clock {
namespace {

// Virtual time counts in thousandths of a cycle of the PC's 1193182 Hz timer input,
// so that ticks, 1/256 ticks and milliseconds are all whole numbers of units.
constexpr int64_t units_per_second = 1193182LL * 1000;
constexpr int64_t units_per_ms = 1193182;
constexpr int64_t units_per_tick = 65536LL * 1000;
constexpr int64_t units_per_read = units_per_tick / 256;
// With 1800B0h ticks this day is about 0.15 s shorter than 86400 s, so the virtual hour never
// reaches 24.
constexpr int64_t units_per_day = units_per_tick * bios::ticks_per_day;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
constexpr int64_t days_from_civil(int64_t y, int m, int d) {
    // January and February count with the year before, which puts the leap day at the end of a
    // year starting in March.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

constexpr settings::TimeOfDay fixed_start{};

bool virtual_time = true;
int64_t start_day = days_from_civil(fixed_start.year, fixed_start.month, fixed_start.day);
int64_t days_passed = 0;  // midnights the virtual clock has crossed
int64_t units_in_day =
    (static_cast<int64_t>(fixed_start.hour) * 3600 + fixed_start.minute * 60 + fixed_start.second) * units_per_second;

void civil_from_days(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing: doe 1460, a 29 February, gives 1459 / 365 = 3 and
    // stays in its year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

void advance(int64_t units) {
    units_in_day += units;
    // A loop, since one pass_ticks call can span many days. Negative units are not handled:
    // nothing borrows from days_passed.
    while (units_in_day >= units_per_day) {
        units_in_day -= units_per_day;
        ++days_passed;
    }
}

struct RealNow {
    std::tm local{};
    long nanoseconds = 0;
    time_t seconds = 0;
};

RealNow real_now() {
    RealNow now;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    now.seconds = ts.tv_sec;
    now.nanoseconds = ts.tv_nsec;
    localtime_r(&ts.tv_sec, &now.local);
    return now;
}

}  // namespace

void start_virtual(const settings::TimeOfDay& start) {
    virtual_time = true;
    start_day = days_from_civil(start.year, start.month, start.day);
    days_passed = 0;
    units_in_day = (static_cast<int64_t>(start.hour) * 3600 + start.minute * 60 + start.second) * units_per_second;
    advance(0);
}

void start_real() { virtual_time = false; }
bool is_virtual() { return virtual_time; }

void pass_ticks(uint32_t ticks) {
    if (virtual_time) advance(static_cast<int64_t>(ticks) * units_per_tick);
}

void pass_ms(uint32_t ms) {
    if (virtual_time) advance(static_cast<int64_t>(ms) * units_per_ms);
}

uint32_t peek_ticks() {
    if (virtual_time) return static_cast<uint32_t>(units_in_day / units_per_tick);
    RealNow now = real_now();
    int64_t seconds = now.local.tm_hour * 3600 + now.local.tm_min * 60 + now.local.tm_sec;
    int64_t units = seconds * units_per_second + now.nanoseconds / 1000 * units_per_second / 1000000;
    int64_t ticks = units / units_per_tick;
    // The last 0.15 s of a real day would already count 1800B0h ticks, so they are held on the
    // day's last tick.
    return static_cast<uint32_t>(ticks < bios::ticks_per_day ? ticks : bios::ticks_per_day - 1);
}

int ms_to_next_tick() {
    if (virtual_time) return 1;
    RealNow now = real_now();
    int64_t seconds = now.local.tm_hour * 3600 + now.local.tm_min * 60 + now.local.tm_sec;
    int64_t units = seconds * units_per_second + now.nanoseconds / 1000 * units_per_second / 1000000;
    int64_t left = units_per_tick - units % units_per_tick;
    // The added millisecond keeps a sleep from ending just before the tick: a full tick of
    // 65536000 units gives 54 + 1 = 55.
    return static_cast<int>(left / units_per_ms) + 1;
}

uint32_t read_ticks() {
    uint32_t ticks = peek_ticks();
    // Stepping after the value is taken lets a loop that polls the count end in virtual time: 256
    // reads make one tick.
    if (virtual_time) advance(units_per_read);
    return ticks;
}

int64_t unix_time() {
    if (!virtual_time) return real_now().seconds;
    // The virtual date and time count as UTC here; no time zone is applied.
    return (start_day + days_passed) * 86400 + units_in_day / units_per_second;
}

DateTime date_time() {
    DateTime dt{};
    if (!virtual_time) {
        RealNow now = real_now();
        dt = {now.local.tm_year + 1900, now.local.tm_mon + 1, now.local.tm_mday, now.local.tm_hour,
              now.local.tm_min,        now.local.tm_sec,     static_cast<int>(now.nanoseconds / 10000000)};
        return dt;
    }
    civil_from_days(start_day + days_passed, dt.year, dt.month, dt.day);
    int64_t seconds = units_in_day / units_per_second;
    dt.hour = static_cast<int>(seconds / 3600);
    dt.minute = static_cast<int>(seconds / 60 % 60);
    dt.second = static_cast<int>(seconds % 60);
    dt.hundredths = static_cast<int>(units_in_day % units_per_second * 100 / units_per_second);
    return dt;
}

}  // namespace host::clock
