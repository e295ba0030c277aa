/*
 * Checks the reader that turns script text into a list of actions, and the player that carries
 * those actions out on the emulated keyboard, mouse and clock. The reader tests pass text to
 * parse() and look at the action list or at the Error it gives instead; one feeds a Reader byte by
 * byte. The player tests parse their text the same way, call turn() and then ask the BIOS key
 * queue, the mouse driver and the clock what has happened. Those belong to the process and not to
 * the player, so the fixture resets them before each case.
 */
#include "platform/host/script.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/bios/bios.h"
#include "platform/host/clock.h"
#include "platform/host/script_player.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"

namespace {

using host::script::Action;
using host::script::Op;

// A parse error is recorded with its description, and the caller goes on with an empty list.
// ASSERT macros cannot be used here because the function returns a value, so a caller has to check
// the size with ASSERT_EQ before it indexes the result.
std::vector<Action> actions_of(const std::string& text) {
    auto parsed = host::script::parse(text);
    if (auto* e = std::get_if<host::script::Error>(&parsed)) {
        ADD_FAILURE() << host::script::describe(*e);
        return {};
    }
    return std::get<std::vector<Action>>(parsed);
}

// In the table below, line is a whole script line to parse; in the typing test it only labels the
// character.
struct KeyCase {
    const char* line;
    uint8_t ascii, scan;
};

// BIOS codes of a US keyboard, as a PC gives them.
const KeyCase key_cases[] = {
    {"key Enter", 0x0D, 0x1C},      {"key Esc", 0x1B, 0x01},        {"key Tab", 0x09, 0x0F},
    {"key ShiftTab", 0x00, 0x0F},   {"key Backspace", 0x08, 0x0E},  {"key Space", 0x20, 0x39},
    {"key F1", 0x00, 0x3B},         {"key F5", 0x00, 0x3F},         {"key F10", 0x00, 0x44},
    {"key Up", 0x00, 0x48},         {"key Down", 0x00, 0x50},       {"key Left", 0x00, 0x4B},
    {"key Right", 0x00, 0x4D},      {"key Home", 0x00, 0x47},       {"key End", 0x00, 0x4F},
    {"key PgUp", 0x00, 0x49},       {"key PgDn", 0x00, 0x51},       {"key Ins", 0x00, 0x52},
    {"key Del", 0x00, 0x53},        {"key enter", 0x0D, 0x1C},      {"key 'a'", 'a', 0x1E},
    {"key 'A'", 'A', 0x1E},         {"key '1'", '1', 0x02},         {"key ' '", ' ', 0x39},
    {"key '#'", '#', 0x04},         {"key '''", '\'', 0x28},        {"key '/'", '/', 0x35},
    {"key shift+Home", '7', 0x47},  {"key shift+Up", '8', 0x48},    {"key shift+PgDn", '3', 0x51},
    {"key shift+Ins", '0', 0x52},   {"key shift+Del", '.', 0x53},   {"key shift+Tab", 0x00, 0x0F},
    {"key shift+F1", 0x00, 0x54},   {"key shift+Enter", 0x0D, 0x1C}, {"key shift+'a'", 'A', 0x1E},
    {"key shift+'2'", '@', 0x03},
};

TEST(ScriptReader, KeyLinesGiveBiosCodes) {
    for (const auto& c : key_cases) {
        auto actions = actions_of(c.line);
        // Both size checks are ASSERTs because the lines after them index element 0.
        ASSERT_EQ(actions.size(), 1u) << c.line;
        EXPECT_EQ(actions[0].op, Op::keys) << c.line;
        ASSERT_EQ(actions[0].keys.size(), 1u) << c.line;
        EXPECT_EQ(actions[0].keys[0].ascii, c.ascii) << c.line;
        EXPECT_EQ(actions[0].keys[0].scan, c.scan) << c.line;
        // The expected flag comes from the spelling of the line: only a literal "shift+" prefix
        // counts. So "key ShiftTab" and "key shift+Tab" give the same codes (0x00, 0x0F) but
        // differ in shift_held, and "key '#'" leaves it false although '#' is a shifted character.
        EXPECT_EQ(actions[0].shift_held, std::string(c.line).find("shift+") != std::string::npos) << c.line;
    }
}

TEST(ScriptReader, RepeatsTypingAndHeldShift) {
    // Eight lines give eight actions: a repeat count or a typed text stays one action with several
    // keys. After the C++ escapes are resolved the second line reads type "Hi! \"x\"", where the
    // backslashes keep the inner quotes in the text, so seven keys are expected.
    auto a = actions_of("key Down x3\ntype \"Hi! \\\"x\\\"\"\nshift down\nkey Left\nkey 'q'\ntype \"q\"\nshift up\nkey Left\n");
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(a[0].keys.size(), 3u);
    for (const auto& k : a[0].keys) EXPECT_EQ(k.scan, 0x50);
    const KeyCase typed[] = {{"H", 'H', 0x23}, {"i", 'i', 0x17}, {"!", '!', 0x02}, {" ", ' ', 0x39},
                             {"\"", '"', 0x28}, {"x", 'x', 0x2D}, {"\"", '"', 0x28}};
    ASSERT_EQ(a[1].keys.size(), std::size(typed));
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        EXPECT_EQ(a[1].keys[i].ascii, typed[i].ascii) << i;
        EXPECT_EQ(a[1].keys[i].scan, typed[i].scan) << i;
    }
    EXPECT_EQ(a[2].op, Op::shift_down);
    EXPECT_EQ(a[3].keys[0].ascii, '4');  // keypad digit while Shift is held
    EXPECT_EQ(a[4].keys[0].ascii, 'Q');
    EXPECT_EQ(a[5].keys[0].ascii, 'q');  // typed text is typed as written
    EXPECT_EQ(a[6].op, Op::shift_up);
    // Once "shift up" has been read, Left is a plain cursor key again with character 0, where the
    // same line gave '4' between the two shift lines.
    EXPECT_EQ(a[7].keys[0].ascii, 0);
}

TEST(ScriptReader, MouseWaitSnapAndComments) {
    auto a = actions_of("# a comment\n\n   \nmouse 320 240   # move\nclick\nclick 10 20\ndclick\nrclick\n"
                        "hold\nrelease\nwait 20\nsnap menu.png\nsnap \"two words.png\"\r\n");
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0].op, Op::mouse);
    EXPECT_EQ(a[0].line, 4);
    EXPECT_TRUE(a[0].moves);
    EXPECT_EQ(a[0].x, 320);
    EXPECT_EQ(a[0].y, 240);
    EXPECT_EQ(a[1].op, Op::click);
    // The moves flag tells a bare click from one with coordinates; x and y carry a position only
    // when it is set.
    EXPECT_FALSE(a[1].moves);
    EXPECT_EQ(a[2].op, Op::click);
    EXPECT_TRUE(a[2].moves);
    EXPECT_EQ(a[2].x, 10);
    EXPECT_EQ(a[2].y, 20);
    EXPECT_EQ(a[3].op, Op::double_click);
    EXPECT_EQ(a[4].op, Op::right_click);
    EXPECT_EQ(a[5].op, Op::hold);
    EXPECT_EQ(a[6].op, Op::release);
    EXPECT_EQ(a[7].op, Op::wait);
    EXPECT_EQ(a[7].ticks, 20u);
    EXPECT_EQ(a[8].file, "menu.png");
    EXPECT_EQ(a[9].file, "two words.png");
    EXPECT_EQ(a[9].line, 13);
}

TEST(ScriptReader, LinesThatCannotBeReadNameTheirLine) {
    // Besides unknown words, these are missing, surplus and malformed arguments: a repeat count of
    // 0, a negative coordinate, an argument after a command that takes none, and a command word in
    // quotes.
    const char* bad_lines[] = {
        "kee Enter",    "key Foo",          "key",         "key Enter x0",  "key Enter y3",    "key Enter x3 x4",
        "key 'ab'",     "key \"a\"",        "type hello",  "type \"open",   "type \"a\" \"b\"", "mouse 1",
        "mouse a b",    "mouse -1 5",       "click 1",     "hold 3",        "release now",     "wait",
        "wait -1",      "wait soon",        "snap",        "shift sideways", "shift",          "\"key\" Enter",
    };
    for (const char* bad : bad_lines) {
        // The bad line stands between two good ones, so the reported line must be 2, and one bad
        // line makes the whole parse give an Error instead of the actions around it.
        auto parsed = host::script::parse(std::string("key Enter\n") + bad + "\nkey Esc\n");
        auto* e = std::get_if<host::script::Error>(&parsed);
        ASSERT_NE(e, nullptr) << bad;
        EXPECT_EQ(e->line, 2) << bad;
        EXPECT_EQ(e->text, bad);
        EXPECT_NE(host::script::describe(*e).find("line 2 (" + std::string(bad) + ")"), std::string::npos);
    }
}

// Gives each case default settings, a virtual clock, a VGA 640x480 mode, an installed mouse
// driver, an empty key queue and no Shift. Without the last two steps, keys or Shift flags left by
// an earlier case would show up in the next one. The virtual clock keeps tick differences
// independent of how fast the machine runs.
class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings::mutable_for_tests() = settings::Settings{};
        host::clock::start_virtual({});
        vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
        mouse_driver::install();
        bios::flush_keys();
        bios::set_shift_flags(0);
    }
    static host::ScriptPlayer player(const std::string& text) { return host::ScriptPlayer(actions_of(text)); }
};

TEST_F(ScriptPlayerTest, RepeatedKeysArriveOneATurnAndShiftIsLetGoAtTheNextLine) {
    auto p = player("key shift+Down x2\nkey Esc\n");
    bios::Key k;
    ASSERT_TRUE(p.turn());
    ASSERT_TRUE(bios::take_key(k));
    EXPECT_EQ(k.ascii, '2');
    // The queue is empty again after one key: the repeat is one action, but the player hands over
    // one of its keys per turn. Two lines therefore take three turns, and the fourth call to
    // turn() returns false.
    EXPECT_FALSE(bios::take_key(k));
    EXPECT_EQ(bios::shift_flags(), bios::left_shift | bios::right_shift);
    ASSERT_TRUE(p.turn());
    ASSERT_TRUE(bios::take_key(k));
    EXPECT_EQ(k.ascii, '2');
    EXPECT_EQ(bios::shift_flags(), bios::left_shift | bios::right_shift);
    ASSERT_TRUE(p.turn());
    ASSERT_TRUE(bios::take_key(k));
    EXPECT_EQ(k.ascii, 0x1B);
    EXPECT_EQ(bios::shift_flags(), 0);
    EXPECT_FALSE(p.turn());
}

TEST_F(ScriptPlayerTest, ClicksAreCountedAndADoubleClicksSecondPressComesSoon) {
    auto p = player("click 100 50\ndclick\nhold\nrelease\nrclick\n");
    int count = 0, x = 0, y = 0;
    ASSERT_TRUE(p.turn());
    // Reading the count also sets it back to zero: it is 1 here and 1 again after the next press,
    // not 2. The reads after each turn are therefore part of the sequence, and dropping one would
    // change the count that follows.
    mouse_driver::button_presses(0, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    mouse_driver::button_releases(0, count, x, y);
    EXPECT_EQ(count, 1);

    ASSERT_TRUE(p.turn());
    // A double click takes two turns with one press each. The tick is noted right after each turn,
    // and the two presses must lie one or two ticks apart.
    const uint32_t first = host::clock::peek_ticks();
    mouse_driver::button_presses(0, count, x, y);
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(p.turn());
    const uint32_t second = host::clock::peek_ticks();
    mouse_driver::button_presses(0, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_GE(second - first, 1u);
    EXPECT_LE(second - first, 2u);

    ASSERT_TRUE(p.turn());  // hold
    EXPECT_EQ(mouse_driver::buttons_down(), 1);
    ASSERT_TRUE(p.turn());  // release
    EXPECT_EQ(mouse_driver::buttons_down(), 0);
    ASSERT_TRUE(p.turn());
    // Button 1 is the right button and has a count of its own, so the left press made by hold,
    // which is not read above, does not appear in it.
    mouse_driver::button_presses(1, count, x, y);
    EXPECT_EQ(count, 1);
}

}  // namespace

namespace {

// ----- odd scripts: byte-order mark, line ends, long lines, binary bytes -------------

TEST(ScriptReader, ByteOrderMarkAndEveryKindOfLineEnd) {
    // LF, CR LF and a lone CR each end a line; LF CR is two line ends.
    auto a = actions_of("\xEF\xBB\xBFkey Enter\r\nkey Esc\rkey Tab\n\rwait 3\r");
    ASSERT_EQ(a.size(), 4u);
    const int lines[] = {1, 2, 3, 5};
    const Op ops[] = {Op::keys, Op::keys, Op::keys, Op::wait};
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].line, lines[i]) << i;
        EXPECT_EQ(a[i].op, ops[i]) << i;
    }
    EXPECT_EQ(a[0].keys.at(0).ascii, 0x0D);
    EXPECT_EQ(a[1].keys.at(0).ascii, 0x1B);
    EXPECT_EQ(a[2].keys.at(0).ascii, 0x09);
    EXPECT_EQ(a[3].ticks, 3u);
    // Only at the very start is the mark skipped.
    auto later = host::script::parse("key Enter\n\xEF\xBB\xBFkey Esc\n");
    auto* e = std::get_if<host::script::Error>(&later);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->line, 2);
}

TEST(ScriptReader, BadLinesAreNamedInOneWholeLineWithTheirRealFault) {
    // The messages also fix how a line is quoted: control bytes and bytes that are not valid UTF-8
    // appear as \xNN, while valid UTF-8 stays as it is. The script is a std::string so that it can
    // hold a zero byte; that case passes the length 10, since a plain literal would end after
    // "key".
    struct Case {
        std::string script;
        int line;
        std::string message;  // what describe() says
    };
    // One byte over the bound, the shortest line that is refused. The message quotes only its
    // first 80 bytes, followed by "...".
    const std::string long_line = std::string(host::script::max_line_bytes + 1, 'k');
    const Case cases[] = {
        {"key ''\n", 1, "input script line 1 (key ''): a quoted key is one character; '' holds none"},
        {"key '' x3\n", 1, "input script line 1 (key '' x3): a quoted key is one character; '' holds none"},
        {std::string("key\0Enter\n", 10), 1,
         "input script line 1 (key\\x00Enter): the line holds the control byte \\x00"},
        {"wait 1\nkey \x1B[A\n", 2, "input script line 2 (key \\x1B[A): the line holds the control byte \\x1B"},
        {"\xFF\xFE" "k\n", 1, "input script line 1 (\\xFF\\xFEk): unknown command \"\\xFF\\xFEk\""},
        {"kee Enter\r\n", 1, "input script line 1 (kee Enter): unknown command \"kee\""},
        {"kee\xC3(\n", 1, "input script line 1 (kee\\xC3(): unknown command \"kee\\xC3(\""},
        {"type \"\xF0\x9F\x98\x80\"\n", 1,
         "input script line 1 (type \"\xF0\x9F\x98\x80\"): the text holds a character the keyboard cannot type"},
        {"key Enter\n" + long_line + "\nkey Esc\n", 2,
         "input script line 2 (" + std::string(80, 'k') + "...): the line is longer than 4096 bytes"},
        {"snap caf\xC3\xA9\x01.png\n", 1, "input script line 1 (snap caf\xC3\xA9\\x01.png): the line holds the control byte \\x01"},
    };
    for (const Case& c : cases) {
        auto parsed = host::script::parse(c.script);
        auto* e = std::get_if<host::script::Error>(&parsed);
        ASSERT_NE(e, nullptr) << c.message;
        EXPECT_EQ(e->line, c.line) << c.message;
        EXPECT_EQ(host::script::describe(*e), c.message);
    }
    // A line of exactly the bound is read.
    auto fits = host::script::parse("type \"" + std::string(host::script::max_line_bytes - 7, 'a') + "\"\n");
    EXPECT_TRUE(std::holds_alternative<std::vector<Action>>(fits));
}

TEST(ScriptReader, AnEndlessSourceIsReadNoFurtherThanTheBoundOfOneLine) {
    std::size_t given = 0;
    // The source hands out a zero byte on each call and never signals an end, so only the reader's
    // own bound can stop it.
    host::script::Reader reader([&] {
        ++given;
        return 0;  // /dev/zero
    });
    Action a;
    host::script::Error e;
    EXPECT_EQ(reader.next(a, e), host::script::Reader::Step::error);
    EXPECT_EQ(e.line, 1);
    // Zero is also a control byte, which is an error in a short line, but here the length is the
    // fault reported.
    EXPECT_EQ(e.reason, "the line is longer than 4096 bytes");
    // The reader takes one byte more than the bound, which is what shows that the line is too
    // long, and then asks for nothing further.
    EXPECT_EQ(given, host::script::max_line_bytes + 1);
}

}  // namespace
