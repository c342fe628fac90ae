/*
 * Registers the window class that routes messages to windowProc and creates the main window, sized
 * so its client area is clientWidth by clientHeight. It also switches between windowed and
 * full-screen mode. The windowed flag read by GameDX decides the device mode, so toggleFullscreen
 * flips it before asking gameDX to reset the device. savedRect keeps the window's outer rectangle,
 * to be restored when the game returns to a window.
 */
#include "game_window.h"

#include "game_dx.h"
#include "globals.h"
#include "window_proc.h"

GameWindow::GameWindow() : savedRect{0, 0, 0, 0}, windowed(0), hwnd(nullptr), hinstance(nullptr) {}

ATOM GameWindow::registerClass(HINSTANCE instance, const char* className) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetStockObject(DKGRAY_BRUSH);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    windowClass.hIconSm = LoadIconA(nullptr, IDI_HAND);
    return RegisterClassExA(&windowClass);
}

bool GameWindow::create(HINSTANCE instance, int nCmdShow, const char* className,
                        const char* title) {
    hinstance = instance;
    RECT rect = {0, 0, clientWidth, clientHeight};
    // Grows the rectangle by the frame and caption, so the client area left inside is exactly the
    // requested size.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    hwnd = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, hinstance, nullptr);
    if (hwnd == nullptr) {
        return false;
    }
    GetWindowRect(hwnd, &savedRect);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    return true;
}

HWND& GameWindow::getHwnd() {
    return hwnd;
}

HINSTANCE& GameWindow::getHInstance() {
    return hinstance;
}

void GameWindow::setWindowed(int value) {
    windowed = value;
}

int GameWindow::isWindowed() {
    return windowed;
}

bool GameWindow::toggleFullscreen() {
    // The flag changes first and stays changed on failure: the program ends then.
    windowed = 1 - windowed;
    if (windowed == 0) {
        // The rectangle is taken before the reset turns the window full screen, and is put back
        // only after a reset back to windowed succeeds; the return value is true when the reset
        // fails.
        GetWindowRect(hwnd, &savedRect);
        return FAILED(gameDX->resetDevice());
    }
    if (FAILED(gameDX->resetDevice())) {
        return true;
    }
    MoveWindow(hwnd, savedRect.left, savedRect.top, savedRect.right - savedRect.left,
               savedRect.bottom - savedRect.top, TRUE);
    return false;
}
