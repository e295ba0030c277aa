// Private to the SDL host: window keys as BIOS keys and shift flags.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/bios/bios.h"

namespace host::sdl_keys {

// The BIOS shift flags (0040h:0017h) of SDL's modifier state.
uint8_t shift_flags(SDL_Keymod mod);

// The BIOS key of a key press that has no text of its own (Enter, function keys, the
// keypad, Ctrl and Alt combinations); nothing for keys that arrive as text instead.
// Text that SDL sends after a key press answered here stands for the same key.
std::optional<bios::Key> key_of(const SDL_Keysym& key);

}  // namespace host::sdl_keys
