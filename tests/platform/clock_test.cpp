/*
 * Checks a clock that runs on simulated time, so that exact ticks and dates can be expected. The
 * clock is one state shared by the process, and each test calls start_virtual first so that no
 * time is left over from the test before. From there pass_ticks, pass_ms, read_ticks and the turns
 * of a ScriptPlayer move it on, and peek_ticks, date_time and unix_time show where it stands.
 */
#include "platform/host/clock.h"

#include <gtest/gtest.h>

#include <tuple>
#include <variant>

#include "platform/bios/bios.h"
#include "platform/host/script.h"
#include "platform/host/script_player.h"
#include "platform/settings.h"

namespace {

settings::TimeOfDay at(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second};
}

// std::get throws when parse returned its other alternative, so a script that does not parse fails
// the test.
host::ScriptPlayer player_of(const char* text) {
    auto parsed = host::script::parse(text);
    return host::ScriptPlayer(std::get<std::vector<host::script::Action>>(parsed));
}

TEST(VirtualClock, StartsAtTheGivenTimeOfDay) {
    host::clock::start_virtual(at(1993, 6, 1, 9, 0, 0));
    // 9 hours at 1193182 / 65536 ticks a second.
    EXPECT_EQ(host::clock::peek_ticks(), 589891u);
    // The time of day counts as UTC, with no zone offset: 8552 days * 86400 + 32400 = 738925200.
    EXPECT_EQ(host::clock::unix_time(), 738925200);
    host::clock::start_virtual(at(2000, 2, 29, 12, 30, 15));
    EXPECT_EQ(host::clock::unix_time(), 951827415);
    host::DateTime dt = host::clock::date_time();
    EXPECT_EQ(std::tuple(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second), std::tuple(2000, 2, 29, 12, 30, 15));
}

TEST(VirtualClock, TicksAndMillisecondsPass) {
    host::clock::start_virtual(at(1993, 6, 1, 0, 0, 0));
    EXPECT_EQ(host::clock::peek_ticks(), 0u);
    host::clock::pass_ticks(10);
    EXPECT_EQ(host::clock::peek_ticks(), 10u);
    host::clock::start_virtual(at(1993, 6, 1, 0, 0, 0));
    host::clock::pass_ms(54);  // 0.983 ticks
    EXPECT_EQ(host::clock::peek_ticks(), 0u);
    host::clock::pass_ms(1);   // 55 ms: 1.0014 ticks
    EXPECT_EQ(host::clock::peek_ticks(), 1u);
    host::clock::pass_ms(945);  // one second: 18.2 ticks
    EXPECT_EQ(host::clock::peek_ticks(), 18u);
    EXPECT_EQ(host::clock::date_time().hundredths, 0);
    host::clock::pass_ms(250);
    EXPECT_EQ(host::clock::date_time().second, 1);
    EXPECT_EQ(host::clock::date_time().hundredths, 25);
}

TEST(VirtualClock, EveryReadMovesOnBy1Of256Tick) {
    host::clock::start_virtual(at(1993, 6, 1, 0, 0, 0));
    // The value is taken before the step: reads 1 to 256 start at 0/256 to 255/256 of a tick and
    // give 0, the 257th starts at 256/256 and gives 1.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(host::clock::read_ticks(), 0u) << i;
    EXPECT_EQ(host::clock::read_ticks(), 1u);
    EXPECT_EQ(host::clock::peek_ticks(), 1u);
}

TEST(VirtualClock, MidnightWrapsTheCountAndAdvancesTheDate) {
    host::clock::start_virtual(at(1993, 6, 1, 23, 59, 59));
    const uint32_t before = host::clock::peek_ticks();
    EXPECT_EQ(before, 1573024u);
    // Lands on the day's last tick, so that the single tick after it wraps the count and turns the
    // date.
    host::clock::pass_ticks(bios::ticks_per_day - 1 - before);
    EXPECT_EQ(host::clock::peek_ticks(), bios::ticks_per_day - 1);
    EXPECT_EQ(host::clock::date_time().day, 1);
    host::clock::pass_ticks(1);
    EXPECT_EQ(host::clock::peek_ticks(), 0u);
    host::DateTime dt = host::clock::date_time();
    EXPECT_EQ(dt.day, 2);
    EXPECT_EQ(dt.hour, 0);
    EXPECT_EQ(host::clock::unix_time(), 738979200);
}

TEST(VirtualClock, EachScriptLineLetsTenTicksPassAndWaitSpreadsItsTicks) {
    host::clock::start_virtual(at(1993, 6, 1, 0, 0, 0));
    host::ScriptPlayer p = player_of("mouse 1 1\n# a comment\n\nwait 5\nwait 0\n");
    ASSERT_TRUE(p.turn());
    EXPECT_EQ(host::clock::peek_ticks(), 10u);
    // The comment and the blank line took no turn and no time.
    ASSERT_TRUE(p.turn());  // the wait line: its 10 ticks and the first of its 5
    EXPECT_EQ(host::clock::peek_ticks(), 21u);
    for (uint32_t t = 22; t <= 25; ++t) {
        ASSERT_TRUE(p.turn());
        EXPECT_EQ(host::clock::peek_ticks(), t);
    }
    // Even a wait of 0 takes a turn and its line's ticks, 25 + 10 = 35; the end of the script adds
    // none.
    ASSERT_TRUE(p.turn());  // wait 0
    EXPECT_EQ(host::clock::peek_ticks(), 35u);
    EXPECT_FALSE(p.turn());
    EXPECT_EQ(host::clock::peek_ticks(), 35u);
}

}  // namespace
