// A real window (on SDL's dummy video driver in tests) whose procedure records every message, and
// a message pump for the test's own thread.
#pragma once

#include <chrono>
#include <vector>

#include "platform/win32/win32.h"

namespace testwindow {

using Clock = std::chrono::steady_clock;

struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Clock::time_point at;
};

inline std::vector<Recorded>& recorded() {
    static std::vector<Recorded> messages;
    return messages;
}

inline LRESULT recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorded().push_back({message, wParam, lParam, Clock::now()});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Window {
public:
    Window() {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &recordingProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Pyrelle test window";
        RegisterClassExA(&windowClass);
        hwnd = CreateWindowExA(0, "Pyrelle test window", "test", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                               240, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~Window() {
        if (hwnd != nullptr) DestroyWindow(hwnd);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes and dispatches messages on this thread for the given time.
    void pumpFor(std::chrono::milliseconds time) const {
        const auto end = Clock::now() + time;
        while (Clock::now() < end) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(2);
        }
    }

    HWND hwnd = nullptr;
};

}  // namespace testwindow
