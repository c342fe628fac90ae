// A real X window (the test runs under a virtual X display).
#include <gtest/gtest.h>

#include "platform/win32/win32.h"
#include "platform/win32/win32_sdl.h"

namespace {

TEST(X11Window, ShowsItsClientAreaAtTheRequestedPlace) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "X11";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    RECT rect{0, 0, 800, 600};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowExA(0, "X11", "Super Pyrelle", WS_OVERLAPPEDWINDOW, 0, 0,
                                rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                nullptr, nullptr);
    if (hwnd == nullptr) GTEST_SKIP() << "no X display: " << SDL_GetError();
    ShowWindow(hwnd, SW_SHOWDEFAULT);
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        SDL_Delay(10);
    }
    EXPECT_STREQ(SDL_GetWindowTitle(win32SdlWindow(hwnd)), "Super Pyrelle");
    RECT window;
    RECT client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    DestroyWindow(hwnd);
}

}  // namespace
