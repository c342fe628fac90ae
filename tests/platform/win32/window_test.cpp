/*
 * Tests window geometry and creation. The window rectangle matches AdjustWindowRect of the
 * requested client size, and MoveWindow places the whole frame. UpdateWindow sends WM_PAINT only
 * to a shown window. Creation fails for an unknown class or a window with no client area. System
 * icons and cursors load with a null instance.
 */
#include "window_fixture.h"

namespace {

using WindowTest = WindowFixture;

TEST_F(WindowTest, TheFrameRectangleSurroundsAClientAreaOfTheRequestedSize) {
    RECT window;
    RECT client;
    ASSERT_TRUE(GetWindowRect(hwnd, &window));
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    RECT adjusted{0, 0, 800, 600};
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
    // The frame's size equals the adjusted rectangle's, so the border that AdjustWindowRect adds
    // is exactly the one the window has.
    EXPECT_EQ(window.right - window.left, adjusted.right - adjusted.left);
    EXPECT_EQ(window.bottom - window.top, adjusted.bottom - adjusted.top);
}

TEST_F(WindowTest, MoveWindowPlacesTheWholeFrame) {
    ASSERT_TRUE(MoveWindow(hwnd, 40, 30, 500, 400, FALSE));
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.left, 40);
    EXPECT_EQ(window.top, 30);
    // MoveWindow's size is the whole frame's, so right is 40 + 500 = 540 and bottom is 30 + 400 =
    // 430.
    EXPECT_EQ(window.right, 540);
    EXPECT_EQ(window.bottom, 430);
}

TEST_F(WindowTest, UpdateWindowPaintsAShownWindowAtOnce) {
    UpdateWindow(hwnd);
    EXPECT_TRUE(recordedMessages().empty());  // hidden: nothing to paint
    ShowWindow(hwnd, SW_SHOWDEFAULT);
    // Draining dispatches whatever showing queued and clears the record, so the one WM_PAINT
    // counted next comes from UpdateWindow without any pumping.
    drain();
    UpdateWindow(hwnd);
    ASSERT_EQ(recordedMessages().size(), 1u);
    EXPECT_EQ(recordedMessages()[0].message, WM_PAINT);
}

TEST(Window, CreationFailsForAnUnknownClassOrAnEmptyClientArea) {
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr),
              nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "Tiny";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    EXPECT_EQ(RegisterClassExA(&windowClass), 0);  // registered once
    // A 10 by 10 outer size leaves no client area once the WS_OVERLAPPEDWINDOW frame is taken off,
    // so creation fails.
    EXPECT_EQ(CreateWindowExA(0, "Tiny", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
}

TEST(Resources, StockObjectsIconsAndCursorsAreTheSystemOnes) {
    EXPECT_NE(GetStockObject(DKGRAY_BRUSH), nullptr);
    EXPECT_NE(GetStockObject(DEVICE_DEFAULT_FONT), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_HAND), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    // The arrow cursor is found only with a null instance, as a system cursor; the program's own
    // module has no such cursor.
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), nullptr);
}

}  // namespace
