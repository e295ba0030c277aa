// The input script of the virtual PC (QMX_INPUT): one action per line. Lines end at
// LF, CR LF or CR and are bounded in length, so that any file, endless or binary, is
// read in bounded memory; a UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bios/bios.h"

namespace host::script {

enum class Op { keys, shift_down, shift_up, mouse, click, double_click, right_click, hold, release, wait, snap };

struct Action {
    Op op = Op::keys;
    int line = 0;                 // line number in the script, from 1
    std::vector<bios::Key> keys;  // keys: one per turn, in order
    bool shift_held = false;      // keys: "shift+" holds both Shift keys for these keys
    bool moves = false;           // mouse, and click/dclick/rclick given "X Y"
    int x = 0, y = 0;             // screen pixels of the mode
    uint32_t ticks = 0;           // wait
    std::string file;             // snap
};

struct Error {
    int line = 0;
    std::string text;    // the line as written (at most its first max_line_bytes bytes)
    std::string reason;
};

// A longer line is a bad line; the rest of it is never read.
constexpr std::size_t max_line_bytes = 4096;

// Reads a script one line at a time from a source of bytes. Comments (#) and blank
// lines are skipped; every other line becomes one action.
class Reader {
public:
    // `next_byte` gives the next byte of the script, or -1 at its end.
    explicit Reader(std::function<int()> next_byte);
    enum class Step { action, end, error };
    // The next action; at a bad line, `error` says which line and why.
    Step next(Action& action, Error& error);

private:
    int take();
    // False at the end of the script. `too_long`: the line went past max_line_bytes.
    bool read_line(std::string& line, bool& too_long);

    std::function<int()> next_byte_;
    int pending_ = -2;  // a byte read ahead after a CR; -2 when there is none
    int line_number_ = 0;
    bool shift_down_ = false;
};

// A whole script in memory, read as Reader reads it.
std::variant<std::vector<Action>, Error> parse(std::string_view script);

// "input script line 4 (kee Enter): unknown command "kee"": the line as shown().
std::string describe(const Error& error);

// Text as a message quotes it: at most `max_chars` characters (then "..."), control
// bytes and bytes that are not UTF-8 written as \xNN, so a message is one whole line.
std::string shown(std::string_view text, std::size_t max_chars = 80);

}  // namespace host::script
