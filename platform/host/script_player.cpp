/*
 * Plays script actions into the BIOS keyboard and the mouse driver. Each turn() either continues
 * the current action or fetches the next one from source_, lets 10 ticks pass and starts it in
 * begin(). begin() delivers an action's first input at once and leaves the rest in key_index_,
 * wait_left_ and second_press_; continuing() tests these, and go_on() uses them up, one tick and
 * one step per turn.
 */
#include "platform/host/script_player.h"

#include <cstdio>

#include "platform/bios/bios.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse_driver.h"

namespace host {
namespace {

constexpr uint32_t ticks_per_line = 10;  // so that two click lines are never a double click
constexpr uint8_t both_shifts = bios::left_shift | bios::right_shift;

void click(int button) {
    mouse_driver::host_button(button, true);
    mouse_driver::host_button(button, false);
}

}  // namespace

ScriptPlayer::ScriptPlayer(Source source) : source_(std::move(source)) {}

ScriptPlayer::ScriptPlayer(std::vector<script::Action> actions)
    : source_([all = std::move(actions), next = std::size_t{0}]() mutable -> std::optional<script::Action> {
          // The closure owns the list and its position. Actions are moved out as they are played,
          // so a list plays through once.
          if (next >= all.size()) return std::nullopt;
          return std::move(all[next++]);
      }) {}

bool ScriptPlayer::continuing() const {
    return current_ && (key_index_ < current_->keys.size() || wait_left_ > 0 || second_press_);
}

void ScriptPlayer::go_on() {
    clock::pass_ticks(1);
    // With three keys, begin() pushes the first and the next two turns push one each, a tick
    // apart.
    if (key_index_ < current_->keys.size()) {
        bios::push_key(current_->keys[key_index_++]);
    } else if (second_press_) {
        second_press_ = false;
        click(0);
    } else if (wait_left_ > 0) {
        --wait_left_;
    }
}

void ScriptPlayer::begin() {
    using script::Op;
    const script::Action& a = *current_;
    key_index_ = 0;
    wait_left_ = 0;
    second_press_ = false;
    // The pointer moves before the switch because the driver records a button's position at the
    // moment it changes.
    if (a.moves) mouse_driver::host_move_to_pixel(a.x, a.y);
    switch (a.op) {
    case Op::keys:
        if (a.shift_held) bios::set_shift_flags(bios::shift_flags() | both_shifts);
        if (!a.keys.empty()) bios::push_key(a.keys[key_index_++]);
        break;
    case Op::shift_down:
        shift_down_ = true;
        bios::set_shift_flags(bios::shift_flags() | both_shifts);
        break;
    case Op::shift_up:
        shift_down_ = false;
        bios::set_shift_flags(bios::shift_flags() & ~both_shifts);
        break;
    case Op::mouse: break;
    case Op::click: click(0); break;
    case Op::double_click:
        click(0);
        second_press_ = true;
        break;
    case Op::right_click: click(1); break;
    case Op::hold: mouse_driver::host_button(0, true); break;
    case Op::release: mouse_driver::host_button(0, false); break;
    case Op::wait:
        wait_left_ = a.ticks;
        // The first tick passes in the starting turn: a wait of 3 leaves 2 here, spent by the next
        // two turns.
        if (wait_left_ > 0) go_on();
        break;
    case Op::snap:
        // A picture that fails is only reported; the script goes on.
        if (!snapshot(a.file))
            std::fprintf(stderr, "input script line %d: the picture %s could not be written\n", a.line, a.file.c_str());
        break;
    }
}

bool ScriptPlayer::turn() {
    if (continuing()) {
        go_on();
        return true;
    }
    std::optional<script::Action> next = source_();
    if (!next) return false;
    // Shift keys held for one key line are let go when the next line comes.
    if (current_ && current_->shift_held && !shift_down_)
        bios::set_shift_flags(bios::shift_flags() & ~both_shifts);
    clock::pass_ticks(ticks_per_line);
    current_ = std::move(next);
    begin();
    return true;
}

}  // namespace host
