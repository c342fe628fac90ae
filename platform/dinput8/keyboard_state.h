// The keyboard as DirectInput sees it: one 256-byte key state for the process, indexed by DIK
// code, and the window that has the keyboard focus. Both follow the SDL events that the Windows
// layer's message pump takes (main thread).
#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

// Starts following the pump's events; reference counted, one reference per DirectInput object.
void keyboardStateAttach();
void keyboardStateDetach();

// Copies the 256 key bytes (bit 7 set while the key is down).
void keyboardStateCopy(BYTE* keys);

// Whether the window has the keyboard focus now.
bool keyboardStateHasFocus(HWND window);

// Counts every loss of the focus by any window; a device compares it with its value at Acquire.
std::uint64_t keyboardStateFocusLosses();
