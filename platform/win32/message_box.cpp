// Message boxes: the text always goes to standard error; a box is shown where there is a display
// to show it on (never under a headless video driver, where nobody could close it).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "win32_sdl.h"
#include "window_internal.h"

namespace {

bool canShowBox() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !win32::isHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (win32::isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const char* title = caption ? caption : "Error";
    const char* message = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", title, message);
    std::fflush(stderr);
    if (canShowBox()) {
        Uint32 flags = (type & MB_ICONEXCLAMATION) ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
        SDL_ShowSimpleMessageBox(flags, title, message, win32SdlWindow(owner));
    }
    return IDOK;
}
