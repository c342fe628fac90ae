/*
 * Drives the window procedure directly, with a null window handle, and reads the globals it
 * writes. Size messages update the stored client size and the paused flag, and closing leaves a
 * quit message in this thread's queue.
 */
#include <gtest/gtest.h>

#include "framework/globals.h"
#include "framework/window_proc.h"

namespace {

TEST(WindowProc, SizeMessagesKeepTheClientSizeAndThePausedFlag) {
    struct Case {
        WPARAM kind;
        WORD width;
        WORD height;
        bool pausedBefore;
        int expectedWidth;
        int expectedHeight;
        bool expectedPaused;
    };
    // Restoring or maximizing stores the new size and unpauses; minimizing pauses but keeps 800 by
    // 600; the other kinds change nothing.
    const Case cases[] = {
        {SIZE_RESTORED, 640, 480, true, 640, 480, false},
        {SIZE_MAXIMIZED, 1024, 700, true, 1024, 700, false},
        {SIZE_MINIMIZED, 0, 0, false, 800, 600, true},
        {SIZE_MAXSHOW, 10, 10, false, 800, 600, false},
        {SIZE_MAXHIDE, 10, 10, true, 800, 600, true},
    };
    for (const Case& c : cases) {
        // The globals are shared, so each case starts again from 800 by 600.
        clientWidth = 800;
        clientHeight = 600;
        paused = c.pausedBefore;
        EXPECT_EQ(windowProc(nullptr, WM_SIZE, c.kind, MAKELPARAM(c.width, c.height)), 0);
        EXPECT_EQ(clientWidth, c.expectedWidth) << c.kind;
        EXPECT_EQ(clientHeight, c.expectedHeight) << c.kind;
        EXPECT_EQ(paused, c.expectedPaused) << c.kind;
    }
    // This keeps the last case's pause from leaking into later tests.
    paused = false;
}

TEST(WindowProc, CloseAsksTheMainLoopToQuitWithZero) {
    EXPECT_EQ(windowProc(nullptr, WM_CLOSE, 0, 0), 0);
    MSG msg;
    // PM_REMOVE takes the quit message out, so it cannot reach a later test.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

}  // namespace
