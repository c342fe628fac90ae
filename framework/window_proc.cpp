#include "window_proc.h"

#include "game_dx.h"
#include "game_window.h"
#include "globals.h"
#include "keyboard_device.h"

LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // The new size becomes the back buffer's at the next device reset; until then the
            // frame is scaled to the client area.
            if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
                clientWidth = LOWORD(static_cast<std::uintptr_t>(lParam));
                clientHeight = HIWORD(static_cast<std::uintptr_t>(lParam));
                paused = false;
            } else if (wParam == SIZE_MINIMIZED) {
                paused = true;
            }
            return 0;
        case WM_ACTIVATE:
            // A foreground keyboard loses its acquisition with the focus: make it anew.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && keyboard != nullptr) {
                keyboard->create(hwnd);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_CLOSE:
            // The window stays; the main loop ends at WM_QUIT and tear-down follows.
            PostQuitMessage(0);
            return 0;
        case WM_SETCURSOR:
            if (gameWindow == nullptr || gameWindow->isWindowed()) {
                return DefWindowProcA(hwnd, message, wParam, lParam);
            }
            SetCursor(nullptr);
            if (gameDX != nullptr && gameDX->getDevice() != nullptr) {
                gameDX->getDevice()->ShowCursor(FALSE);
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
