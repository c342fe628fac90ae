/*
 * Builds the window, then the Direct3D and DirectInput roots on it, and tears them down in reverse
 * order, deleting gameDX before destroying the window. setFocus and pushKey post a real SDL event
 * to the window's SDL counterpart and pump messages at once, so the window procedure has handled
 * the event by the time they return. The shared fixture resets focus in SetUp and leaves full
 * screen in TearDown, so each test starts from the same state. pixel reads one 32-bit back-buffer
 * pixel; solidTexture fills a managed A8R8G8B8 texture that the caller then owns.
 */
#include "main_window_fixture.h"

#include <cstring>

void MainWindowFixture::openMainWindow() {
    // Video stays up for the whole test program: reconnecting to an X server for every test fails
    // now and then.
    static const bool video = win32AcquireVideo();
    // A failed ASSERT returns from openMainWindow only. closeMainWindow copes with a partial
    // setup: it deletes gameDX, which is fine when null, and checks gameWindow.
    ASSERT_TRUE(video) << SDL_GetError();
    // The client size is set before the window is created.
    clientWidth = 800;
    clientHeight = 600;
    gameWindow = new GameWindow;
    gameWindow->setWindowed(1);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    gameWindow->registerClass(instance, "Super Pyrelle");
    ASSERT_TRUE(gameWindow->create(instance, SW_SHOWNORMAL, "Super Pyrelle", "Super Pyrelle"))
        << SDL_GetError();
    gameDX = new GameDX;
    ASSERT_EQ(gameDX->initDirect3D(), S_OK);
    ASSERT_EQ(gameDX->initDirectInput(), S_OK);
}

void MainWindowFixture::closeMainWindow() {
    // DirectX goes before the window it was made on. The pump at the end drains the messages that
    // DestroyWindow produced.
    delete gameDX;
    gameDX = nullptr;
    if (gameWindow != nullptr) {
        DestroyWindow(gameWindow->getHwnd());
        delete gameWindow;
        gameWindow = nullptr;
    }
    pumpMessages();
}

void SharedMainWindowFixture::SetUp() {
    // A lost focus releases every key that the last test left down.
    setFocus(false);
    setFocus(true);
}

void SharedMainWindowFixture::TearDown() {
    // A test that ends in full screen leaves the window as it found it for the next.
    if (gameWindow->isWindowed() == 0) {
        EXPECT_FALSE(gameWindow->toggleFullscreen()) << "back from full screen";
    }
    pumpMessages();
}

void MainWindowFixture::setFocus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // Uses the ID of the SDL window behind the HWND, so SDL routes the event to the main window.
    event.window.windowID = SDL_GetWindowID(win32SdlWindow(gameWindow->getHwnd()));
    SDL_PushEvent(&event);
    pumpMessages();
}

void MainWindowFixture::pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(win32SdlWindow(gameWindow->getHwnd()));
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    // The key code is derived from the scancode so the two fields agree, as for a real key press.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
    pumpMessages();
}

void MainWindowFixture::pumpMessages() {
    MSG msg;
    // Returns as soon as the queue is empty; it never waits for new messages.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::uint32_t MainWindowFixture::pixel(int x, int y) {
    IDirect3DSurface8* backBuffer = nullptr;
    EXPECT_EQ(device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, 0), S_OK);
    std::uint32_t value;
    // The pixel's byte offset is y × Pitch + 4x. With a pitch of 3200, x = 10, y = 2 gives 6440.
    // memcpy avoids an unaligned 32-bit read.
    std::memcpy(&value, static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4,
                sizeof value);
    backBuffer->UnlockRect();
    backBuffer->Release();
    return value;
}

IDirect3DTexture8* MainWindowFixture::solidTexture(int width, int height, std::uint32_t colour) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(
        device()->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
        S_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
    // Rows start Pitch bytes apart, which may exceed width × 4, so each row's start is computed
    // from pBits rather than assumed contiguous.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                     y * locked.Pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = colour;
        }
    }
    texture->UnlockRect(0);
    return texture;
}
