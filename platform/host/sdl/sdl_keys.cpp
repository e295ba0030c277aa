#include "platform/host/sdl/sdl_keys.h"

#include <iterator>

#include "platform/host/keys.h"

namespace host::sdl_keys {
namespace {

struct KeypadKey {
    SDL_Scancode grey, keypad;  // the separate key and the keypad key
    bios::Key plain, digit;
    uint8_t ctrl_scan;          // with Ctrl held (0: the plain key)
};
// grey key, keypad key, {ascii, scan} as a cursor key, {ascii, scan} as a digit, Ctrl scan
constexpr KeypadKey keypad_keys[] = {
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, {0, 0x48}, {'8', 0x48}, 0},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, {0, 0x50}, {'2', 0x50}, 0},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, {0, 0x4B}, {'4', 0x4B}, 0x73},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, {0, 0x4D}, {'6', 0x4D}, 0x74},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, {0, 0x47}, {'7', 0x47}, 0x77},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, {0, 0x4F}, {'1', 0x4F}, 0x75},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, {0, 0x49}, {'9', 0x49}, 0x84},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, {0, 0x51}, {'3', 0x51}, 0x76},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, {0, 0x52}, {'0', 0x52}, 0},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, {0, 0x53}, {'.', 0x53}, 0},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_KP_5, {0, 0}, {'5', 0x4C}, 0},
};
static_assert(std::size(keypad_keys) == 11);

bool shift(const SDL_Keysym& k) { return (k.mod & KMOD_SHIFT) != 0; }
bool ctrl(const SDL_Keysym& k) { return (k.mod & KMOD_CTRL) != 0; }
bool alt(const SDL_Keysym& k) { return (k.mod & KMOD_ALT) != 0; }

const KeypadKey* keypad_key(SDL_Scancode s, bool& on_keypad) {
    for (const auto& k : keypad_keys) {
        if (s == k.keypad) {
            on_keypad = true;
            return &k;
        }
        if (s == k.grey && s != SDL_SCANCODE_UNKNOWN) {
            on_keypad = false;
            return &k;
        }
    }
    return nullptr;
}

// Alt with the digit row gives scan codes 78h..81h for 1..9, 0.
std::optional<bios::Key> alt_key(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    if (c >= SDLK_1 && c <= SDLK_9) return bios::Key{0, static_cast<uint8_t>(0x78 + (c - SDLK_1))};
    if (c == SDLK_0) return bios::Key{0, 0x81};
    if (c >= SDLK_a && c <= SDLK_z) return bios::Key{0, keys::scan_of_unshifted(static_cast<unsigned char>(c))};
    return std::nullopt;
}

}  // namespace

uint8_t shift_flags(SDL_Keymod mod) {
    uint8_t f = 0;
    if (mod & KMOD_RSHIFT) f |= bios::right_shift;
    if (mod & KMOD_LSHIFT) f |= bios::left_shift;
    if (mod & KMOD_CTRL) f |= bios::ctrl;
    if (mod & KMOD_ALT) f |= bios::alt;
    if (mod & KMOD_NUM) f |= 0x20;
    if (mod & KMOD_CAPS) f |= 0x40;
    return f;
}

std::optional<bios::Key> key_of(const SDL_Keysym& k) {
    const SDL_Scancode s = k.scancode;
    bool on_keypad = false;
    if (const KeypadKey* pad = keypad_key(s, on_keypad)) {
        // The keypad gives digits with Num Lock or Shift (not both); the grey keys of an
        // enhanced keyboard never do, so Shift with an arrow stays an arrow (with the
        // shift flags set, which the editor reads).
        bool digits = on_keypad && (((k.mod & KMOD_NUM) != 0) != shift(k));
        if (digits && pad->digit.ascii) return pad->digit;
        if (pad->plain.scan == 0) return std::nullopt;
        if (ctrl(k) && pad->ctrl_scan) return bios::Key{0, pad->ctrl_scan};
        return pad->plain;
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
        auto n = static_cast<uint8_t>(s - SDL_SCANCODE_F1);
        uint8_t base = alt(k) ? 0x68 : ctrl(k) ? 0x5E : shift(k) ? 0x54 : 0x3B;
        return bios::Key{0, static_cast<uint8_t>(base + n)};
    }
    switch (s) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return bios::Key{static_cast<uint8_t>(ctrl(k) ? 0x0A : 0x0D), 0x1C};
    case SDL_SCANCODE_ESCAPE: return bios::Key{0x1B, 0x01};
    case SDL_SCANCODE_TAB: return shift(k) ? bios::Key{0, 0x0F} : bios::Key{0x09, 0x0F};
    case SDL_SCANCODE_BACKSPACE: return bios::Key{static_cast<uint8_t>(ctrl(k) ? 0x7F : 0x08), 0x0E};
    default: break;
    }
    if (alt(k)) return alt_key(k);
    if (ctrl(k) && k.sym >= SDLK_a && k.sym <= SDLK_z)
        return bios::Key{static_cast<uint8_t>(k.sym - SDLK_a + 1), keys::scan_of_unshifted(static_cast<unsigned char>(k.sym))};
    return std::nullopt;
}

}  // namespace host::sdl_keys
