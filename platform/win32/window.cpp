// Window classes and windows on SDL windows. A window's rectangle includes a frame of fixed
// metrics around the SDL window, which is the client area; so AdjustWindowRect, CreateWindowExA
// and GetWindowRect agree with each other whatever the desktop's own decorations are.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "win32_sdl.h"
#include "window_internal.h"
#include "x11_errors.h"

namespace {

// What RegisterClassExA keeps of a class under its name: the procedure that CreateWindowExA copies
// into each window of the class, and the class style.
struct WindowClass {
    WNDPROC procedure;
    UINT style;
};

// Built on first use, so it exists whenever a class is registered. Unlike windows(), it is read
// and written without a lock.
std::map<std::string, WindowClass>& windowClasses() {
    static std::map<std::string, WindowClass> classes;
    return classes;
}

// Windows are made and destroyed on the pumping thread, but other threads post to them.
std::mutex windowsLock;

// The live windows by SDL window id. A program need not destroy its main window: like the system,
// the layer frees what is left when the process ends.
struct WindowTable {
    // At process exit this deletes each Win32Window still registered; it neither sends WM_DESTROY
    // nor destroys the SDL window.
    ~WindowTable() {
        for (auto& [id, window] : byId) delete window;
    }
    std::map<Uint32, HWND> byId;
};

// Every caller in this file holds windowsLock while it uses the map.
std::map<Uint32, HWND>& windows() {
    static WindowTable table;
    return table.byId;
}

// videoLock serialises first calls to win32AcquireVideo. Once videoStarted is true it never goes
// back to false, and while it is false each call tries again.
std::mutex videoLock;
bool videoStarted = false;

// How a display variable stands, for the message that no display answers.
std::string describe(const char* variable) {
    // For example, DISPLAY set to :0 gives DISPLAY=":0", and an unset variable gives "DISPLAY not
    // set".
    const char* value = std::getenv(variable);
    return value != nullptr ? std::string(variable) + "=\"" + value + "\""
                            : std::string(variable) + " not set";
}

// Starts video and events. A headless driver counts only when SDL_VIDEODRIVER asked for it by
// name (as tests do): where SDL fell back to one, the window would show nobody anything, so there
// is no video, and the SDL error says which display variables were looked at.
bool startVideo() {
    // A failed init leaves SDL's own error as the reason.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A driver named through the hint or SDL_VIDEODRIVER is accepted even if it is headless;
    // otherwise any non-headless driver SDL picked is accepted.
    if ((asked != nullptr && *asked != '\0') ||
        !win32::isHeadlessDriver(SDL_GetCurrentVideoDriver()))
        return true;
    // Undoes the init above, so the process keeps no fallback headless driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // With DISPLAY=":1" set and WAYLAND_DISPLAY unset, the error reads: there is no display to
    // open a window on (DISPLAY=":1", WAYLAND_DISPLAY not set): no X or Wayland server answers
    // there.
    const bool named =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    SDL_SetError("there is no display to open a window on (%s, %s)%s", describe("DISPLAY").c_str(),
                 describe("WAYLAND_DISPLAY").c_str(),
                 named ? ": no X or Wayland server answers there" : "");
    return false;
}

// These are fixed pixel metrics for frameOf, independent of the desktop's decorations.
constexpr LONG frameBorder = 8;
constexpr LONG captionHeight = 23;

}  // namespace

namespace win32 {

HWND findWindow(Uint32 sdlWindowId) {
    std::lock_guard lock(windowsLock);
    auto found = windows().find(sdlWindowId);
    return found == windows().end() ? nullptr : found->second;
}

// This is a linear scan by pointer value, and each public function below runs it before touching a
// handle's fields.
bool isWindow(HWND hwnd) {
    if (hwnd == nullptr) return false;
    std::lock_guard lock(windowsLock);
    for (auto& [id, window] : windows()) {
        if (window == hwnd) return true;
    }
    return false;
}

// The list is copied under the lock, so callers can iterate it and call other window functions
// without holding windowsLock.
std::vector<HWND> liveWindows() {
    std::lock_guard lock(windowsLock);
    std::vector<HWND> live;
    for (auto& [id, window] : windows()) live.push_back(window);
    return live;
}

bool isHeadlessDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

RECT frameOf(DWORD style) {
    // A thick frame gives a border of 8, a caption alone 3, and neither 0. The caption height is
    // added only when all the bits of WS_CAPTION are set; WS_THICKFRAME together with WS_CAPTION
    // gives {8, 31, 8, 8} as left, top, right, bottom.
    LONG border = (style & WS_THICKFRAME) ? frameBorder : (style & WS_CAPTION) ? 3 : 0;
    LONG caption = (style & WS_CAPTION) == WS_CAPTION ? captionHeight : 0;
    return RECT{border, border + caption, border, border};
}

}  // namespace win32

bool win32AcquireVideo() {
    std::lock_guard lock(videoLock);
    if (videoStarted) return true;
    videoStarted = startVideo();
    // Installs the X error handler only after SDL's x11 driver has put its own handler in place;
    // the early return above makes this happen once.
    if (videoStarted && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        win32::outliveRefusedFocus();
    return videoStarted;
}

SDL_Window* win32SdlWindow(HWND hwnd) { return win32::isWindow(hwnd) ? hwnd->sdl : nullptr; }

HWND win32WindowFromSdlId(Uint32 windowId) { return win32::findWindow(windowId); }

// The size is written without windowsLock, and a handle that is not registered is ignored.
void win32SetFullScreenClientSize(HWND hwnd, int width, int height) {
    if (!win32::isWindow(hwnd)) return;
    hwnd->fullScreenWidth = width;
    hwnd->fullScreenHeight = height;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) ||
        windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr) {
        return 0;
    }
    auto [entry, added] = windowClasses().emplace(
        windowClass->lpszClassName, WindowClass{windowClass->lpfnWndProc, windowClass->style});
    // A duplicate name returns 0 and keeps the first registration.
    if (!added) return 0;  // a class name is registered once
    // The atom comes from the registry's size after insertion, so the first class gets 0xC001 and
    // the second 0xC002.
    return static_cast<ATOM>(0xC000 + windowClasses().size());
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    // Menus are not supported, so a TRUE menu argument fails.
    if (rect == nullptr || menu) return FALSE;
    // Grows a client rectangle into a window rectangle: {0,0,640,480} with the thick frame and
    // caption becomes {-8,-31,648,488}.
    RECT frame = win32::frameOf(style);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    if (className == nullptr) return nullptr;
    auto found = windowClasses().find(className);
    if (found == windowClasses().end()) return nullptr;
    RECT frame = win32::frameOf(style);
    // Width and height are outer sizes. Under the thick frame and caption, 656x519 gives a 640x480
    // client area whose SDL window sits at x+8, y+31.
    int clientWidth = width - frame.left - frame.right;
    int clientHeight = height - frame.top - frame.bottom;
    // A frame larger than the requested size fails before SDL is touched.
    if (clientWidth <= 0 || clientHeight <= 0) return nullptr;
    if (!win32AcquireVideo()) {
        // The caller learns only that there is no window; why is said here, once per attempt.
        std::fprintf(stderr, "CreateWindowExA: no video: %s\n", SDL_GetError());
        return nullptr;
    }

    // Windows start hidden until ShowWindow, and are resizable only with a thick frame.
    Uint32 flags = SDL_WINDOW_HIDDEN | ((style & WS_THICKFRAME) ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* sdl = SDL_CreateWindow(windowName ? windowName : "", x + frame.left,
                                       y + frame.top, clientWidth, clientHeight, flags);
    if (sdl == nullptr) {
        std::fprintf(stderr, "CreateWindowExA: %s\n", SDL_GetError());
        return nullptr;
    }
    auto* window = new Win32Window{sdl, found->second.procedure, style, std::this_thread::get_id()};
    std::lock_guard lock(windowsLock);
    // Keyed by SDL window id, so events from SDL find their handle through findWindow.
    windows()[SDL_GetWindowID(sdl)] = window;
    return window;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!win32::isWindow(hwnd)) return FALSE;
    // WM_DESTROY is sent while the handle is still registered, so the procedure can still call the
    // other functions on it. After that it is erased, so no lookup finds it, and only then are the
    // SDL window and the object freed.
    hwnd->procedure(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard lock(windowsLock);
        windows().erase(SDL_GetWindowID(hwnd->sdl));
    }
    SDL_DestroyWindow(hwnd->sdl);
    delete hwnd;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!win32::isWindow(hwnd) || rect == nullptr) return FALSE;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(hwnd->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!win32::isWindow(hwnd) || rect == nullptr) return FALSE;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(hwnd->sdl, &x, &y);
    SDL_GetWindowSize(hwnd->sdl, &width, &height);
    RECT frame = win32::frameOf(hwnd->style);
    *rect = RECT{x - frame.left, y - frame.top, x + width + frame.right,
                 y + height + frame.bottom};
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    if (!win32::isWindow(hwnd)) return FALSE;
    // As with the system call, the result is whether the window was visible before this call.
    BOOL wasVisible = (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    switch (cmdShow) {
        case SW_HIDE:
            SDL_HideWindow(hwnd->sdl);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            SDL_ShowWindow(hwnd->sdl);
            SDL_MinimizeWindow(hwnd->sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(hwnd->sdl);
            SDL_MaximizeWindow(hwnd->sdl);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(hwnd->sdl);
            SDL_RestoreWindow(hwnd->sdl);
            break;
        // Any other command, such as SW_SHOW, shows the window and raises it.
        default:
            SDL_ShowWindow(hwnd->sdl);
            SDL_RaiseWindow(hwnd->sdl);
            break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!win32::isWindow(hwnd)) return FALSE;
    // Hidden windows are not painted; a visible one is painted synchronously through its
    // procedure.
    if (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_SHOWN) hwnd->procedure(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!win32::isWindow(hwnd)) return FALSE;
    RECT frame = win32::frameOf(hwnd->style);
    int clientWidth = width - frame.left - frame.right;
    int clientHeight = height - frame.top - frame.bottom;
    if (clientWidth <= 0 || clientHeight <= 0) return FALSE;
    SDL_SetWindowPosition(hwnd->sdl, x + frame.left, y + frame.top);
    SDL_SetWindowSize(hwnd->sdl, clientWidth, clientHeight);
    // Unlike UpdateWindow, this queues the paint instead of calling the procedure directly.
    if (repaint) win32::postMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (!win32::isWindow(hwnd) || paint == nullptr) return nullptr;
    // A single empty device context is shared by every window and every paint.
    static Win32DC deviceContext;
    *paint = PAINTSTRUCT{&deviceContext, FALSE, RECT{}};
    // rcPaint always covers the whole client area.
    GetClientRect(hwnd, &paint->rcPaint);
    return &deviceContext;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    // Nothing is released; EndPaint only checks its arguments.
    return win32::isWindow(hwnd) && paint != nullptr ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SETCURSOR:
            // The class cursor (the arrow) over the client area.
            if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT &&
                SDL_WasInit(SDL_INIT_VIDEO)) {
                SDL_SetCursor(SDL_GetDefaultCursor());
                SDL_ShowCursor(SDL_ENABLE);
                return TRUE;
            }
            return FALSE;
        default:
            return 0;
    }
}
