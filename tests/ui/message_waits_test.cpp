// The boxes' waits on the in-process virtual PC, in virtual time: keys typed before a box
// opens are thrown away, the beep of "Enable Sound" takes its 100 ms, and a notice stays
// 27 ticks, no more.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "tests/support/png_image.h"
#include "tests/support/screen_text.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/messages.h"

namespace {

// No mouse, so that no pointer lies over the texts on the snapshots.
class MessageWaits : public Toolkit {
protected:
    void bootWithoutMouse() {
        Machine m;
        m.mouse = settings::MouseKind::none;
        boot(m);
    }
};

// Runs message 23 or question 3 and gives its answer (the message has none: 0).
int runBox(bool question) {
    int saved = 0;
    if (question) return ask_question(3, nullptr, nullptr, nullptr, nullptr, &saved);
    show_message(23, nullptr, nullptr, nullptr, nullptr, &saved);
    return 0;
}

TEST_F(MessageWaits, KeysTypedBeforeTheBoxOpensAreThrownAway) {
    struct Case {
        bool question;
        const char* text;
        int answer;  // Tab, Enter: "No" for the question
    } const cases[] = {{false, "Printing complete  ", 0}, {true, "selected object?  ", 0}};
    for (const Case& c : cases) {
        bootWithoutMouse();
        config.sound = 0;
        keys({13, 27});
        script("snap " + dir.file("box.png") + "\nkey Tab\nkey Enter\n");
        EXPECT_EQ(runBox(c.question), c.answer) << c.text;
        const std::optional<PngImage> box = read_png(dir.file("box.png"));
        ASSERT_TRUE(box.has_value()) << c.text;
        EXPECT_TRUE(screen_text::shows(*box, c.text)) << c.text;
        std::remove(dir.file("box.png").c_str());
    }
}

// The same box and answer take 100 ms more with the sound on: 1.82 ticks of
// 1193182 / 65536 a second, so one or two more on the tick count.
TEST_F(MessageWaits, TheBeepTakesItsTenthOfASecond) {
    for (bool question : {false, true}) {
        uint32_t took[2] = {};
        for (int sound : {0, 1}) {
            boot();
            config.sound = static_cast<uint8_t>(sound);
            script("key Enter\n");
            align_to_tick();
            const uint32_t start = host::clock::peek_ticks();
            runBox(question);
            took[sound] = host::clock::peek_ticks() - start;
        }
        EXPECT_GE(took[1], took[0] + 1) << question;
        EXPECT_LE(took[1], took[0] + 2) << question;
    }
}

// Without work, and with work that takes no time, the notice takes its 27 ticks.
TEST_F(MessageWaits, ANoticeStaysItsTwentySevenTicks) {
    for (int number : {0, 1, 2}) {
        boot();
        script("key Enter\n");
        align_to_tick();
        const uint32_t start = host::clock::peek_ticks();
        int saved = 0;
        EXPECT_EQ(show_notice(number, nullptr, nullptr, nullptr, nullptr, nullptr, &saved), 1);
        EXPECT_EQ(host::clock::peek_ticks() - start, 27u) << number;
    }
}

}  // namespace
