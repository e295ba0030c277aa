// Carries out an input script, one turn of waiting for the user at a time. A line that
// stands for several inputs (key xN, type, dclick, wait N) goes on over the following
// turns, so the program sees them one after another as it would from a user.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/host/script.h"

namespace host {

class ScriptPlayer {
public:
    // The next line's action, or nothing when the script is used up.
    using Source = std::function<std::optional<script::Action>()>;
    explicit ScriptPlayer(Source source);
    explicit ScriptPlayer(std::vector<script::Action> actions);

    // One turn: goes on with the current line or carries out the next one, which
    // first lets 10 ticks pass. False when the script is used up.
    bool turn();

private:
    bool continuing() const;
    void go_on();
    void begin();

    Source source_;
    std::optional<script::Action> current_;
    std::size_t key_index_ = 0;      // next key of the current line
    uint32_t wait_left_ = 0;         // ticks of a wait still to pass
    bool second_press_ = false;      // a double click's second press is due
    bool shift_down_ = false;        // "shift down" in force
};

}  // namespace host
