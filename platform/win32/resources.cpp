// Stock icons, cursors and GDI objects, and the module handle: the game only passes them on.
#include <SDL.h>

#include "win32.h"

// These handle types hold nothing. Only their addresses are used, as distinct handle values.
struct Win32Instance {};
struct Win32Icon {};
struct Win32Cursor {};
struct Win32GdiObject {
    int stockId;
};

namespace {

Win32Icon applicationIcon;
Win32Icon handIcon;
Win32Cursor arrowCursor;
Win32GdiObject darkGreyBrush{DKGRAY_BRUSH};
Win32GdiObject deviceDefaultFont{DEVICE_DEFAULT_FONT};
Win32Instance module;

}  // namespace

// Only a null name, meaning the running program, gives a handle; any named module gives nullptr.
HINSTANCE GetModuleHandleA(LPCSTR moduleName) { return moduleName == nullptr ? &module : nullptr; }

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance != nullptr) return nullptr;
    // Names are compared as pointers against the ids MAKEINTRESOURCEA makes, so a string name
    // never matches.
    if (name == IDI_APPLICATION) return &applicationIcon;
    if (name == IDI_HAND) return &handIcon;
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return instance == nullptr && name == IDC_ARROW ? &arrowCursor : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    // The current cursor starts as the arrow and is tracked even before video is initialised. A
    // null cursor hides the SDL cursor, and any other cursor shows SDL's default one.
    static HCURSOR current = &arrowCursor;
    HCURSOR previous = current;
    current = cursor;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (cursor != nullptr) SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_ShowCursor(cursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
    }
    return previous;
}

HGDIOBJ GetStockObject(int object) {
    switch (object) {
        case DKGRAY_BRUSH: return &darkGreyBrush;
        case DEVICE_DEFAULT_FONT: return &deviceDefaultFont;
        default: return nullptr;
    }
}
