/*
 * Translates key names and characters into BIOS keys, pairs of ASCII code and scan code, by
 * searching two fixed tables. named() serves the keys known by name, character() those that type a
 * character. cp437_from_unicode turns a Unicode code point into the one-byte code that character()
 * takes. Nothing is kept between calls, and a failed search shows in the result as an empty
 * optional or scan code 0.
 */
#include "platform/host/keys.h"

#include "platform/cp437.h"

#include <array>
#include <cctype>
#include <iterator>

namespace host::keys {
namespace {

// Both forms are written out because Shift follows no single rule: Tab loses its ASCII code, F1
// changes its scan code from 3Bh to 54h, and Up keeps its scan code but gains the character '8'.
struct NamedKey {
    const char* name;
    bios::Key plain;
    bios::Key shifted;
};
// name, {ascii, scan} plain, {ascii, scan} with Shift held
constexpr NamedKey named_keys[] = {
    {"Enter", {0x0D, 0x1C}, {0x0D, 0x1C}},  {"Esc", {0x1B, 0x01}, {0x1B, 0x01}},
    {"Tab", {0x09, 0x0F}, {0x00, 0x0F}},    {"ShiftTab", {0x00, 0x0F}, {0x00, 0x0F}},
    {"Backspace", {0x08, 0x0E}, {0x08, 0x0E}}, {"Space", {0x20, 0x39}, {0x20, 0x39}},
    {"F1", {0x00, 0x3B}, {0x00, 0x54}},     {"F2", {0x00, 0x3C}, {0x00, 0x55}},
    {"F3", {0x00, 0x3D}, {0x00, 0x56}},     {"F4", {0x00, 0x3E}, {0x00, 0x57}},
    {"F5", {0x00, 0x3F}, {0x00, 0x58}},     {"F6", {0x00, 0x40}, {0x00, 0x59}},
    {"F7", {0x00, 0x41}, {0x00, 0x5A}},     {"F8", {0x00, 0x42}, {0x00, 0x5B}},
    {"F9", {0x00, 0x43}, {0x00, 0x5C}},     {"F10", {0x00, 0x44}, {0x00, 0x5D}},
    {"Up", {0x00, 0x48}, {'8', 0x48}},      {"Down", {0x00, 0x50}, {'2', 0x50}},
    {"Left", {0x00, 0x4B}, {'4', 0x4B}},    {"Right", {0x00, 0x4D}, {'6', 0x4D}},
    {"Home", {0x00, 0x47}, {'7', 0x47}},    {"End", {0x00, 0x4F}, {'1', 0x4F}},
    {"PgUp", {0x00, 0x49}, {'9', 0x49}},    {"PgDn", {0x00, 0x51}, {'3', 0x51}},
    {"Ins", {0x00, 0x52}, {'0', 0x52}},     {"Del", {0x00, 0x53}, {'.', 0x53}},
};
// Stops the build when a row is lost or added by accident; change the number together with the
// table.
static_assert(std::size(named_keys) == 26);

struct CharKey {
    unsigned char scan, plain, shifted;
};
// scan code, character unshifted, character with Shift (US layout)
constexpr CharKey char_keys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};
static_assert(std::size(char_keys) == 48);


bool same_name(std::string_view a, const char* b) {
    std::string_view bv(b);
    if (a.size() != bv.size()) return false;
    // The casts matter: tolower is undefined for negative values, which a plain char above 7Fh can
    // have.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bv[i]))) return false;
    return true;
}

}  // namespace

std::optional<bios::Key> named(std::string_view name, bool shifted) {
    for (const auto& k : named_keys)
        if (same_name(name, k.name)) return shifted ? k.shifted : k.plain;
    return std::nullopt;
}

// Finds the key from either of its characters. Without shifted the character stays as given, so
// 'A' gives {'A', 1Eh}; with it the key's Shift character is used, so 'a' also gives 'A' and '1'
// gives '!'.
bios::Key character(unsigned char c, bool shifted) {
    for (const auto& k : char_keys) {
        if (c == k.plain || c == k.shifted)
            return {shifted ? k.shifted : c, k.scan};
    }
    // A character with no key in the table, such as an accented letter, is still delivered, with
    // scan code 0.
    return {c, 0};
}

std::optional<unsigned char> cp437_from_unicode(char32_t code_point) {
    if (code_point < 0x80) return static_cast<unsigned char>(code_point);
    // The index is the character code. The search starts at 80h, so a symbol listed only below
    // that is not found.
    for (std::size_t i = 0x80; i < std::size(cp437); ++i)
        if (cp437[i] == code_point) return static_cast<unsigned char>(i);
    return std::nullopt;
}

// Only unshifted characters match: 'a' gives 1Eh, while 'A' and '!' give 0.
unsigned char scan_of_unshifted(unsigned char c) {
    for (const auto& k : char_keys)
        if (k.plain == c) return k.scan;
    return 0;
}

}  // namespace host::keys
