// A registered class and a window whose procedure records every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/win32_sdl.h"

// One call of the window procedure, as recordingProcedure received it.
struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A function-local static in an inline function, so one vector is shared by every file that
// includes this header. SetUp and drain() clear it.
inline std::vector<RecordedMessage>& recordedMessages() {
    static std::vector<RecordedMessage> messages;
    return messages;
}

inline LRESULT recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recordedMessages().push_back({message, wParam, lParam});
    // WM_CLOSE is answered with 0 and not passed to DefWindowProcA, whose Win32 handling destroys
    // the window, so a close request is only recorded.
    return message == WM_CLOSE ? 0 : DefWindowProcA(hwnd, message, wParam, lParam);
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        recordedMessages().clear();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "Recording";
        RegisterClassExA(&windowClass);  // the second test's registration fails: the class exists
        RECT rect{0, 0, 800, 600};
        // Grows the 800 by 600 client rectangle by the WS_OVERLAPPEDWINDOW frame, so the created
        // window's client area comes out 800 by 600, as the tests check.
        AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
        hwnd = CreateWindowExA(0, "Recording", "Test", WS_OVERLAPPEDWINDOW, 0, 0,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(hwnd, nullptr);
        // Dispatches what creation queued and clears the record, so each test sees only its own
        // messages.
        drain();
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        drain();
    }
    // Dispatches every waiting message; true when WM_QUIT was among them.
    bool drain() {
        MSG msg;
        bool quit = false;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) quit = true;
            else DispatchMessageA(&msg);
        }
        // Clearing after the loop also drops what the dispatched messages recorded; tests read the
        // record only between drains.
        recordedMessages().clear();
        return quit;
    }
    void pushWindowEvent(Uint8 event) {
        SDL_Event sdl{};
        sdl.type = SDL_WINDOWEVENT;
        // The event names the SDL window behind hwnd by its id, so the resulting message is
        // addressed to hwnd, as the tests check with msg.hwnd.
        sdl.window.windowID = SDL_GetWindowID(win32SdlWindow(hwnd));
        sdl.window.event = event;
        SDL_PushEvent(&sdl);
    }

    HWND hwnd = nullptr;
};
