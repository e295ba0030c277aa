// Keyboard tables of the virtual PC: key names and characters as BIOS codes (character
// code and scan code) of a US keyboard, and Unicode characters as code page 437.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bios/bios.h"

namespace host::keys {

// A named key (Enter, Esc, Tab, ShiftTab, Backspace, Space, F1..F10, Up, Down, Left,
// Right, Home, End, PgUp, PgDn, Ins, Del; case is ignored). With Shift held the keypad
// keys give their digits and F1..F10 their shifted codes, as on a PC.
std::optional<bios::Key> named(std::string_view name, bool shifted);

// A character of code page 437 typed on a US keyboard: its scan code, and with Shift
// held the shifted character of the same key (a -> A, 1 -> !). Characters no key
// gives (code page 437's upper half) come with scan code 0, as Alt+keypad entry does.
bios::Key character(unsigned char c, bool shifted);

// The code page 437 character of a Unicode code point, if it has one.
std::optional<unsigned char> cp437_from_unicode(char32_t code_point);

// Scan code of a key of the US layout by the character it gives unshifted (0 = none).
unsigned char scan_of_unshifted(unsigned char c);

}  // namespace host::keys
