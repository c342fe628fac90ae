/*
 * Tests how messages reach the fixture's window. PeekMessageA removes posted messages one at a
 * time, with a posted quit after them, and GetMessageA returns false for quit. SDL window, quit
 * and key events come out as window messages addressed to hwnd. A message sent from another thread
 * runs the window procedure only when this thread pumps. The fixture's recording procedure shows
 * what the procedure saw, and drain() clears that record between steps.
 */
#include <thread>

#include "window_fixture.h"

namespace {

using MessagesTest = WindowFixture;

TEST_F(MessagesTest, PeekTakesOneMessageAtATimeAndQuitComesLast) {
    // The quit is posted first, yet it comes out after both paints and carries its exit code 7 in
    // wParam.
    PostQuitMessage(7);
    PostMessageA(hwnd, WM_PAINT, 1, 0);
    PostMessageA(hwnd, WM_PAINT, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, GetMessageAnswersFalseForQuit) {
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, SdlWindowEventsBecomeWindowMessages) {
    struct Case {
        Uint8 event;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
        {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATE, WA_INACTIVE},
        {SDL_WINDOWEVENT_EXPOSED, WM_PAINT, 0},
    };
    for (const Case& c : cases) {
        pushWindowEvent(c.event);
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << int(c.event);
        EXPECT_EQ(msg.hwnd, hwnd);
        EXPECT_EQ(msg.message, c.message) << int(c.event);
        EXPECT_EQ(msg.wParam, c.wParam) << int(c.event);
        // Dispatches whatever else the event produced and clears the record, so each case starts
        // from an empty queue.
        drain();
    }
}

TEST_F(MessagesTest, AQuitRequestAsksTheWindowToClose) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, WM_CLOSE);
}

TEST_F(MessagesTest, RestoredWindowReportsItsClientSizeInLowAndHighWords) {
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The fixture made the window from an 800 by 600 client area, so the width 800 is in the low
    // word and the height 600 in the high word.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(msg.lParam)), 800);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(msg.lParam)), 600);
}

TEST_F(MessagesTest, KeyEventsBecomeKeyMessagesAndReachObserversFirst) {
    int observed = 0;
    int id = win32AddEventObserver([&](const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN) ++observed;
    });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(win32SdlWindow(hwnd));
    key.key.keysym.scancode = SDL_SCANCODE_H;
    key.key.keysym.sym = SDLK_h;
    SDL_PushEvent(&key);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Checked right after the first Peek: the event reached the observer no later than its message
    // came out.
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    // For a letter key, wParam is the virtual key, which is the uppercase character, so SDLK_h
    // gives 'H'.
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('H'));
    EXPECT_TRUE(TranslateMessage(&msg));
    win32RemoveEventObserver(id);
}

TEST_F(MessagesTest, SendNotifyFromAnotherThreadReachesTheProcedureOnThePumpingThread) {
    UINT registered = RegisterWindowMessageA("WM_DSBPLAYEND");
    // Registered messages lie at 0xC000 and above. The same name gives the same number again, and
    // another name gives a different one.
    EXPECT_GE(registered, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("WM_DSBPLAYEND"), registered);
    EXPECT_NE(RegisterWindowMessageA("another"), registered);

    // The sender is joined before any pumping, so the message is queued but the procedure has not
    // yet run.
    std::thread sender([&] { EXPECT_TRUE(SendNotifyMessageA(hwnd, registered, 5, 0)); });
    sender.join();
    EXPECT_TRUE(recordedMessages().empty());  // nothing runs until the window's thread pumps
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // dispatched, not returned
    ASSERT_EQ(recordedMessages().size(), 1u);
    EXPECT_EQ(recordedMessages()[0].message, registered);
    EXPECT_EQ(recordedMessages()[0].wParam, 5u);
}

TEST_F(MessagesTest, GetMessageWakesForAMessageSentFromAnotherThread) {
    // The sender waits 30 ms so that GetMessageA is already blocked. The sent WM_NULL must wake it
    // and be dispatched before the posted quit ends the wait with false.
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SendNotifyMessageA(hwnd, WM_NULL, 0, 0);
        PostQuitMessage(0);
    });
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    sender.join();
    ASSERT_EQ(recordedMessages().size(), 1u);
    EXPECT_EQ(recordedMessages()[0].message, WM_NULL);
}

}  // namespace
