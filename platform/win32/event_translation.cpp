// SDL events as the window messages that Windows would send for them.
#include "window_internal.h"

namespace {

// WM_SETCURSOR carries this message in the high word of its lParam as the mouse message that set
// off the cursor query.
constexpr UINT WM_MOUSEMOVE = 0x0200;

// The virtual-key code of an SDL key, for WM_KEYDOWN and WM_KEYUP; 0 when it has none here.
WPARAM virtualKey(SDL_Keycode key) {
    // Letters map by offset from SDLK_a to upper-case characters: SDLK_c is two past SDLK_a, so it
    // gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // F1 to F12 map onto consecutive codes from 0x70, so SDLK_F3 gives 0x72.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    switch (key) {
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_RETURN: return 0x0D;
        // The left and right variants share one code, so the window procedure cannot tell which
        // side was pressed.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 0x11;
        case SDLK_LALT:
        case SDLK_RALT: return 0x12;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_SPACE: return 0x20;
        case SDLK_LEFT: return 0x25;
        case SDLK_UP: return 0x26;
        case SDLK_RIGHT: return 0x27;
        case SDLK_DOWN: return 0x28;
        // Any key not listed gives 0, and translateKeyEvent then posts nothing for it.
        default: return 0;
    }
}

// Packs the window size for WM_SIZE, with the width in the low word and the height in the high
// word. In fullscreen with a positive fullScreenWidth, the recorded fullscreen size replaces SDL's
// window size. Both values are cut to 16 bits, so 1920 by 1080 gives 0x04380780.
LPARAM sizeParam(HWND hwnd) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(hwnd->sdl, &width, &height);
    if ((SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_FULLSCREEN) != 0 && hwnd->fullScreenWidth > 0) {
        width = hwnd->fullScreenWidth;
        height = hwnd->fullScreenHeight;
    }
    return MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height));
}

// Turns one SDL window event into at most one posted message, and unlisted events post nothing.
// The flags are read once here, so they are the window's state when the event is translated, not
// when SDL raised it.
void translateWindowEvent(HWND hwnd, const SDL_WindowEvent& event) {
    Uint32 flags = SDL_GetWindowFlags(hwnd->sdl);
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A size change reported while the window is minimised posts nothing.
            // SDL_WINDOWEVENT_MINIMIZED below covers that state with its own WM_SIZE.
            if ((flags & SDL_WINDOW_MINIMIZED) == 0) {
                WPARAM kind = (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED;
                win32::postMessage(hwnd, WM_SIZE, kind, sizeParam(hwnd));
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A minimised window reports no size, so lParam is 0.
            win32::postMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            win32::postMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, sizeParam(hwnd));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            win32::postMessage(hwnd, WM_SIZE, SIZE_RESTORED, sizeParam(hwnd));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            // The high word of wParam tells whether the window is minimised as it gains focus.
            // Focus gained while minimised gives wParam 0x00010001.
            WORD minimised = (flags & SDL_WINDOW_MINIMIZED) ? 1 : 0;
            win32::postMessage(hwnd, WM_ACTIVATE, MAKELPARAM(WA_ACTIVE, minimised), 0);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            win32::postMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            win32::postMessage(hwnd, WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_ENTER:
            // Entering the window asks the procedure for a cursor with the same message that each
            // mouse motion posts in translateEvent.
            win32::postMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            win32::postMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

// Posts WM_KEYDOWN or WM_KEYUP only for keys that virtualKey maps; other keys are dropped here.
void translateKeyEvent(HWND hwnd, const SDL_KeyboardEvent& event) {
    WPARAM key = virtualKey(event.keysym.sym);
    if (key == 0) return;
    // lParam: repeat count 1, the scan code in bits 16-23, the previous key state in bit 30 and
    // the transition state in bit 31, as Windows sets them.
    auto bits = static_cast<DWORD>(1) | ((static_cast<DWORD>(event.keysym.scancode) & 0xFF) << 16);
    // A key-up sets both top bits: the key was down and is now going up. Releasing scancode 0x1E
    // gives 0x001E0001 | 0xC0000000 = 0xC01E0001.
    if (event.type == SDL_KEYUP) {
        bits |= (1u << 30) | (1u << 31);
        win32::postMessage(hwnd, WM_KEYUP, key, static_cast<LPARAM>(bits));
    } else {
        // Only auto-repeated key-downs set bit 30, so a first press has it clear and the procedure
        // can tell a held key from a new press.
        if (event.repeat) bits |= 1u << 30;
        win32::postMessage(hwnd, WM_KEYDOWN, key, static_cast<LPARAM>(bits));
    }
}

}  // namespace

namespace win32 {

// Called for each SDL event that win32PumpEvents polls, after the observers have seen it. Events
// whose window ID findWindow does not resolve are dropped.
void translateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (HWND hwnd = findWindow(event.window.windowID)) translateWindowEvent(hwnd, event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (HWND hwnd = findWindow(event.key.windowID)) translateKeyEvent(hwnd, event.key);
            break;
        case SDL_QUIT:
            // The desktop or a termination signal asks the program to end: every window is asked
            // to close, as a user closing it would.
            for (HWND hwnd : liveWindows()) postMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SDL_MOUSEMOTION:
            // Each motion event posts WM_SETCURSOR, so the window procedure can set the cursor
            // again as the mouse moves.
            if (HWND hwnd = findWindow(event.motion.windowID)) {
                postMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            }
            break;
        default:
            break;
    }
}

}  // namespace win32
