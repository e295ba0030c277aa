// The input script of the virtual PC (QMX_INPUT): one action per line, read whole at
// start-up so that a line the host cannot read stops the run before anything happens.
#pragma once

#include <cstdint>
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
    std::string text;    // the line as written
    std::string reason;
};

// Comments (#) and blank lines are skipped; every other line becomes one action.
std::variant<std::vector<Action>, Error> parse(std::string_view script);

// "input script line 4 (kee Enter): unknown command "kee""
std::string describe(const Error& error);

}  // namespace host::script
