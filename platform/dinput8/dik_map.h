// SDL scancodes to DirectInput key codes. Both name positions on the keyboard, not characters:
// a DIK code is the key's PC scan code, with 0x80 added for the extended (E0-prefixed) keys.
#pragma once

#include <SDL.h>

#include <cstdint>

// The DIK code of a scancode; 0 for keys that DirectInput has no code for.
std::uint8_t dikFromScancode(SDL_Scancode scancode);
