// Private to the browser host: a page's key events (KeyboardEvent.code and .key) as
// BIOS keys and shift flags, the same keys the SDL window gives. Plain C++, so that
// the native tests check the table too.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bios/bios.h"

namespace host::browser_keys {

// The modifier state a page reports with each key event.
enum Modifier : uint8_t {
    left_shift = 0x01, right_shift = 0x02, ctrl = 0x04, alt = 0x08, num_lock = 0x10, caps_lock = 0x20,
};

struct KeyEvent {
    std::string_view code;  // the physical key: "KeyA", "Numpad8", "F10", "ShiftLeft"
    std::string_view key;   // what it types or names: "a", "8", "F10", "Shift"
    uint8_t modifiers = 0;
};

uint8_t shift_flags(uint8_t modifiers);

// The BIOS key of a key press: named keys, the keypad, Ctrl and Alt combinations as
// the window gives them, and otherwise the character the key types (code page 437);
// nothing for a key that gives neither (Shift alone, a character outside the page).
std::optional<bios::Key> key_of(const KeyEvent& e);

}  // namespace host::browser_keys
