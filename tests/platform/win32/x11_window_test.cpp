// A real X window (the test runs under a virtual X display).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32.h"
#include "platform/win32/win32_sdl.h"
// Xlib's headers last: their macros (None, Bool, Status) clash with names in the others.
#include <SDL_syswm.h>

#include "framing_window_manager.h"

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

// Shows a window that the X server maps inside a frame that is not mapped yet, and ends the
// process with 0 once the server has answered every request made for it.
[[noreturn]] void showWhileTheFrameIsUnmapped() {
    FramingWindowManager manager;
    if (!manager.running()) {
        std::fprintf(stderr, "the test's window manager cannot manage the display\n");
        std::_Exit(2);
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "Framed";
    RegisterClassExA(&windowClass);
    HWND hwnd = CreateWindowExA(0, "Framed", "Framed", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        std::_Exit(2);
    }
    ShowWindow(hwnd, SW_SHOWDEFAULT);
    // A refused request's error comes back with the next round trip.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win32SdlWindow(hwnd), &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "not an X window\n");
        std::_Exit(2);
    }
    XSync(info.info.x11.display, False);
    if (manager.framed() != 1) {
        std::fprintf(stderr, "the window was not framed\n");
        std::_Exit(2);
    }
    manager.mapFrames();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    XSync(info.info.x11.display, False);
    std::_Exit(0);
}

// Showing a window asks for the keyboard focus where SDL sees no window manager; a window manager
// that SDL does not know of, and that has not yet mapped the window's frame, leaves the window not
// viewable, and the server refuses the focus. The program goes on all the same.
TEST(X11Window, ShowingAWindowThatCannotHaveTheFocusYetEndsNothing) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X display";
    XCloseDisplay(display);
    // The window is shown in a fresh process of this test alone: the manager's thread and the
    // exit of a process that Xlib ends stay out of the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(showWhileTheFrameIsUnmapped(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
