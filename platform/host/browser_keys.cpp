#include "platform/host/browser_keys.h"

#include "platform/host/keys.h"

namespace host::browser_keys {
namespace {

struct KeypadKey {
    std::string_view grey, keypad;  // the separate key and the keypad key
    bios::Key plain, digit;
    uint8_t ctrl_scan;              // with Ctrl held (0: the plain key)
};
// grey key, keypad key, {ascii, scan} as a cursor key, {ascii, scan} as a digit, Ctrl scan
constexpr KeypadKey keypad_keys[] = {
    {"ArrowUp", "Numpad8", {0, 0x48}, {'8', 0x48}, 0},
    {"ArrowDown", "Numpad2", {0, 0x50}, {'2', 0x50}, 0},
    {"ArrowLeft", "Numpad4", {0, 0x4B}, {'4', 0x4B}, 0x73},
    {"ArrowRight", "Numpad6", {0, 0x4D}, {'6', 0x4D}, 0x74},
    {"Home", "Numpad7", {0, 0x47}, {'7', 0x47}, 0x77},
    {"End", "Numpad1", {0, 0x4F}, {'1', 0x4F}, 0x75},
    {"PageUp", "Numpad9", {0, 0x49}, {'9', 0x49}, 0x84},
    {"PageDown", "Numpad3", {0, 0x51}, {'3', 0x51}, 0x76},
    {"Insert", "Numpad0", {0, 0x52}, {'0', 0x52}, 0},
    {"Delete", "NumpadDecimal", {0, 0x53}, {'.', 0x53}, 0},
    {"", "Numpad5", {0, 0}, {'5', 0x4C}, 0},
};

bool shift(const KeyEvent& e) { return (e.modifiers & (left_shift | right_shift)) != 0; }
bool ctrl_held(const KeyEvent& e) { return (e.modifiers & ctrl) != 0; }
bool alt_held(const KeyEvent& e) { return (e.modifiers & alt) != 0; }

const KeypadKey* keypad_key(std::string_view code, bool& on_keypad) {
    for (const auto& k : keypad_keys) {
        if (code == k.keypad) {
            on_keypad = true;
            return &k;
        }
        if (code == k.grey && !k.grey.empty()) {
            on_keypad = false;
            return &k;
        }
    }
    return nullptr;
}

// "KeyQ" -> 'q', "Digit7" -> '7': the key's character on a US keyboard.
char letter_or_digit(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return static_cast<char>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
    return 0;
}

// Alt with the digit row gives scan codes 78h..81h for 1..9, 0.
std::optional<bios::Key> alt_key(char c) {
    if (c >= '1' && c <= '9') return bios::Key{0, static_cast<uint8_t>(0x78 + (c - '1'))};
    if (c == '0') return bios::Key{0, 0x81};
    if (c >= 'a' && c <= 'z') return bios::Key{0, keys::scan_of_unshifted(static_cast<unsigned char>(c))};
    return std::nullopt;
}

// The one Unicode character of a key's text, or 0 for a key name ("Enter", "Shift").
char32_t text_of(std::string_view key) {
    const auto* p = reinterpret_cast<const unsigned char*>(key.data());
    const std::size_t n = key.size();
    if (n == 0) return 0;
    const int extra = p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : p[0] >= 0xC0 ? 1 : 0;
    if (n != static_cast<std::size_t>(extra) + 1) return 0;
    char32_t cp = extra ? p[0] & (0x3F >> extra) : p[0];
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return cp;
}

}  // namespace

uint8_t shift_flags(uint8_t m) {
    uint8_t f = 0;
    if (m & right_shift) f |= bios::right_shift;
    if (m & left_shift) f |= bios::left_shift;
    if (m & ctrl) f |= bios::ctrl;
    if (m & alt) f |= bios::alt;
    if (m & num_lock) f |= 0x20;
    if (m & caps_lock) f |= 0x40;
    return f;
}

std::optional<bios::Key> key_of(const KeyEvent& e) {
    bool on_keypad = false;
    if (const KeypadKey* pad = keypad_key(e.code, on_keypad)) {
        // The keypad gives digits with Num Lock or Shift (not both); the grey keys never
        // do, so Shift with an arrow stays an arrow (with the shift flags set).
        const bool digits = on_keypad && (((e.modifiers & num_lock) != 0) != shift(e));
        if (digits && pad->digit.ascii) return pad->digit;
        if (pad->plain.scan == 0) return std::nullopt;
        if (ctrl_held(e) && pad->ctrl_scan) return bios::Key{0, pad->ctrl_scan};
        return pad->plain;
    }
    if (e.code.size() >= 2 && e.code.size() <= 3 && e.code[0] == 'F') {
        const int n = e.code.size() == 2 ? e.code[1] - '0' : (e.code[1] - '0') * 10 + (e.code[2] - '0');
        if (n >= 1 && n <= 10) {
            const uint8_t base = alt_held(e) ? 0x68 : ctrl_held(e) ? 0x5E : shift(e) ? 0x54 : 0x3B;
            return bios::Key{0, static_cast<uint8_t>(base + n - 1)};
        }
        if (n >= 11) return std::nullopt;
    }
    if (e.code == "Enter" || e.code == "NumpadEnter") return bios::Key{static_cast<uint8_t>(ctrl_held(e) ? 0x0A : 0x0D), 0x1C};
    if (e.code == "Escape") return bios::Key{0x1B, 0x01};
    if (e.code == "Tab") return shift(e) ? bios::Key{0, 0x0F} : bios::Key{0x09, 0x0F};
    if (e.code == "Backspace") return bios::Key{static_cast<uint8_t>(ctrl_held(e) ? 0x7F : 0x08), 0x0E};
    const char c = letter_or_digit(e.code);
    if (alt_held(e)) return alt_key(c);
    if (ctrl_held(e)) {
        if (c >= 'a' && c <= 'z') return bios::Key{static_cast<uint8_t>(c - 'a' + 1), keys::scan_of_unshifted(static_cast<unsigned char>(c))};
        return std::nullopt;
    }
    if (const char32_t cp = text_of(e.key))
        if (auto ch = keys::cp437_from_unicode(cp); ch && *ch >= 0x20) return keys::character(*ch, false);
    return std::nullopt;
}

}  // namespace host::browser_keys
