/*
 * Keeps one process-wide keyboard picture for all DirectInput objects. While at least one
 * reference is attached, an observer on the Windows layer's event pump records three things: key
 * presses by DIK code, the focused SDL window, and a count of focus losses that devices compare
 * against.
 */
#include "keyboard_state.h"

#include <array>
#include <cstring>

#include "dik_map.h"
#include "platform/win32/win32_sdl.h"

namespace {

struct KeyboardState {
    int references = 0;
    int observer = 0;
    std::array<BYTE, 256> keys{};
    Uint32 focusedWindow = 0;  // SDL window id; 0 when no window of ours has the focus
    std::uint64_t focusLosses = 0;
};

KeyboardState state;

Uint32 windowIdOf(SDL_Window* window) {
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

void onEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (std::uint8_t dik = dikFromScancode(event.key.keysym.scancode); dik != 0) {
                // Bit 7 marks a held key. Scancodes with no DIK code map to 0 and are skipped, so
                // index 0 is never written.
                state.keys[dik] = event.type == SDL_KEYDOWN ? 0x80 : 0x00;
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                state.focusedWindow = event.window.windowID;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A loss reported for a window other than the recorded one leaves the recorded
                // focus alone, but still clears the keys and is counted.
                if (state.focusedWindow == event.window.windowID) {
                    state.focusedWindow = 0;
                }
                // Keys released while another program has the focus never reach us.
                state.keys.fill(0);
                ++state.focusLosses;
            }
            break;
        default:
            break;
    }
}

}  // namespace

void keyboardStateAttach() {
    if (state.references++ == 0) {
        state.keys.fill(0);
        // A window may have got the focus before anyone listened.
        state.focusedWindow = windowIdOf(SDL_GetKeyboardFocus());
        state.observer = win32AddEventObserver(onEvent);
    }
}

void keyboardStateDetach() {
    if (--state.references == 0) {
        win32RemoveEventObserver(state.observer);
    }
}

void keyboardStateCopy(BYTE* keys) {
    std::memcpy(keys, state.keys.data(), state.keys.size());
}

bool keyboardStateHasFocus(HWND window) {
    Uint32 id = windowIdOf(win32SdlWindow(window));
    // A window unknown to SDL maps to 0, which must not match the 0 that means no window has the
    // focus.
    return id != 0 && id == state.focusedWindow;
}

std::uint64_t keyboardStateFocusLosses() {
    return state.focusLosses;
}
