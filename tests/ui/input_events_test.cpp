// get_event: keys before the mouse, clicks and double clicks, right clicks, held-button
// repeats, flush_input, the demo source, and tick differences across midnight.
#include <string>
#include <vector>

#include "tests/ui/toolkit_fixture.h"

namespace {

// A machine is booted afresh in mode 5 before a test body runs; tests that need another mouse or
// start time call boot again themselves.
class InputEvents : public Toolkit {
protected:
    void SetUp() override { boot({.mode = 5}); }

    // The button goes down and up with no time passed between, so the press is already over when
    // get_event is asked. The event returned has to come from a remembered press, not from the
    // button's state at that moment.
    static void press(int button = 0) {
        mouse_driver::host_button(button, true);
        mouse_driver::host_button(button, false);
    }
};

// The tick count at each idle call. It is shared by the whole file, so a test clears it before
// counting turns.
std::vector<int> idleTurns;
void count_turn() { idleTurns.push_back(static_cast<int>(read_ticks())); }

TEST_F(InputEvents, KeysGiveTheirCharacterOrTheirScanCode) {
    keys({'a', KEY_ENTER, KEY_UP, KEY_F10, KEY_SHIFT_TAB});
    // Keys without a character come as 256 plus the scan code, which keeps them clear of the
    // characters: Up is 256 + 72 = 328.
    const int expected[] = {'a', 13, 256 + 72, 256 + 68, 256 + 15};
    for (int code : expected) EXPECT_EQ(get_event(nullptr), code);
    EXPECT_EQ(key_waiting(), 0);
}

TEST_F(InputEvents, AWaitingKeyComesBeforeTheMouse) {
    host::clock::pass_ticks(20);
    press();
    keys({'k'});
    EXPECT_EQ(get_event(nullptr), 'k');
    EXPECT_EQ(get_event(nullptr), EV_CLICK);
}

TEST_F(InputEvents, SecondPressesBelowNineTicksAreDoubleClicks) {
    struct Row {
        uint32_t apart;
        int second;
    };
    // The limit lies between 8 and 9: a gap of 8 ticks still makes a double click, a gap of 9
    // starts a new click.
    const Row rows[] = {{1, EV_DOUBLE_CLICK}, {8, EV_DOUBLE_CLICK}, {9, EV_CLICK}, {30, EV_CLICK}};
    for (const Row& r : rows) {
        // Without this pause the press that ended the previous row could lie less than nine ticks
        // back and turn the first press of this row into a double click.
        host::clock::pass_ticks(20);
        align_to_tick();
        press();
        EXPECT_EQ(get_event(nullptr), EV_CLICK) << r.apart;
        host::clock::pass_ticks(r.apart);
        press();
        EXPECT_EQ(get_event(nullptr), r.second) << r.apart;
    }
}

TEST_F(InputEvents, ADoubleClickCanSpanMidnight) {
    boot({.mode = 5, .start = settings::TimeOfDay{1993, 6, 1, 23, 59, 59}});  // 15.5 ticks before midnight
    host::clock::pass_ticks(9);
    press();
    EXPECT_EQ(get_event(nullptr), EV_CLICK);
    // 9 + 7 = 16 ticks are past the 15.5 that were left, so this press falls after midnight, yet
    // it is 7 ticks from the first and below the limit of 9.
    host::clock::pass_ticks(7);
    ASSERT_LT(read_ticks(), 10u);  // the count has gone back to 0
    press();
    EXPECT_EQ(get_event(nullptr), EV_DOUBLE_CLICK);
}

TEST_F(InputEvents, TickDifferencesWrapAtMidnight) {
    EXPECT_EQ(tick_difference(10, 3), 7u);
    // Four ticks up to midnight and five after it make 9; a plain subtraction would give a huge
    // unsigned number.
    EXPECT_EQ(tick_difference(5, bios::ticks_per_day - 4), 9u);
    EXPECT_EQ(tick_difference(0, bios::ticks_per_day - 1), 1u);
    EXPECT_EQ(tick_difference(7, 7), 0u);
}

TEST_F(InputEvents, AHeldButtonRepeatsAtMostEveryThreeTicks) {
    script("key 'k'\n");  // taken only when get_event waits for the user
    host::clock::pass_ticks(20);
    align_to_tick();
    mouse_driver::host_button(0, true);
    EXPECT_EQ(get_event(nullptr), EV_CLICK);
    host::clock::pass_ticks(3);
    EXPECT_EQ(get_event(nullptr), EV_HELD);
    // Two ticks later nothing is due: the wait goes to the user (the script's key).
    host::clock::pass_ticks(2);
    // The single turn counted below shows that get_event ran the idle work once before the
    // script's key arrived.
    idleTurns.clear();
    EXPECT_EQ(get_event(count_turn), 'k');
    EXPECT_EQ(idleTurns.size(), 1u);
    EXPECT_EQ(get_event(nullptr), EV_HELD);  // ten ticks have passed with the script line
    mouse_driver::host_button(0, false);
}

TEST_F(InputEvents, AKeyTypedWhileTheButtonIsHeldComesFirst) {
    host::clock::pass_ticks(20);
    mouse_driver::host_button(0, true);
    EXPECT_EQ(get_event(nullptr), EV_CLICK);
    // Five ticks are more than the three a repeat needs, so one is due while both keys wait. It is
    // put off, not lost: it arrives after 'b'.
    host::clock::pass_ticks(5);
    keys({'a', 'b'});
    EXPECT_EQ(get_event(nullptr), 'a');
    EXPECT_EQ(get_event(nullptr), 'b');
    EXPECT_EQ(get_event(nullptr), EV_HELD);
    mouse_driver::host_button(0, false);
}

TEST_F(InputEvents, RightClicksNeedASecondButton) {
    host::clock::pass_ticks(20);
    press(1);
    EXPECT_EQ(get_event(nullptr), EV_RIGHT_CLICK);
    boot({.mouse = settings::MouseKind::one_button, .mode = 5});
    press(1);
    // The script's key is taken when get_event has nothing else to return. If the second button
    // counted on this mouse, EV_RIGHT_CLICK would come instead of 'k'.
    script("key 'k'\n");
    EXPECT_EQ(get_event(nullptr), 'k');
}

TEST_F(InputEvents, WithoutTheMouseInUseOnlyKeysArrive) {
    struct Row {
        const char* what;
        settings::MouseKind mouse;
        int useMouse, noMouseSwitch;
    };
    const Row rows[] = {
        {"no driver", settings::MouseKind::none, 1, 0},
        {"Use Mouse if Present off", settings::MouseKind::two_buttons, 0, 0},
        {"the N switch", settings::MouseKind::two_buttons, 1, 1},
    };
    for (const Row& r : rows) {
        boot({.mouse = r.mouse, .mode = 5});
        config.useMouse = static_cast<uint16_t>(r.useMouse);
        noMouse = r.noMouseSwitch;
        // The setting and the switch are changed after the boot, so the mode is set again before
        // the mouse is asked for.
        set_configured_mode();
        EXPECT_EQ(mouse_in_use(), 0) << r.what;
        host::clock::pass_ticks(20);
        press();
        script("key 'k'\n");
        EXPECT_EQ(get_event(nullptr), 'k') << r.what;
        // The switch is a global, put back here so that it does not outlast its row.
        noMouse = 0;
    }
}

TEST_F(InputEvents, FlushInputDropsKeysAndPresses) {
    host::clock::pass_ticks(20);
    keys({'a', 'b'});
    press();
    flush_input();
    EXPECT_EQ(key_waiting(), 0);
    // Had the press survived the flush, get_event would return EV_CLICK before it waited for this
    // key.
    script("key 'k'\n");
    EXPECT_EQ(get_event(nullptr), 'k');
}

int demoCodes[] = {KEY_DOWN, 'x'};
int demoNext = 0;
void (*demoIdleSeen)() = nullptr;
// Hands out the next code and notes the idle function it was given. There are two codes and no
// check for the end, so demoNext must go back to 0 before a test, which may then ask twice.
int demo_source(void (*idle)()) {
    demoIdleSeen = idle;
    return demoCodes[demoNext++];
}

TEST_F(InputEvents, ADemoSourceReplacesTheUsersInput) {
    // This key waits through the whole demonstration and comes out untouched once the source is
    // removed.
    keys({'u'});
    demoNext = 0;
    set_demo_event_source(demo_source);
    EXPECT_EQ(get_event(nullptr), KEY_DOWN);
    EXPECT_EQ(demoIdleSeen, nullptr);
    EXPECT_EQ(get_event(count_turn), 'x');
    EXPECT_EQ(demoIdleSeen, count_turn);  // the source waits with the caller's idle work
    set_demo_event_source(nullptr);
    EXPECT_EQ(get_event(nullptr), 'u');
}

}  // namespace
