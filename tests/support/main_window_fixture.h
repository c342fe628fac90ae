// The framework's window and its DirectX roots as start-up makes them, on the headless SDL
// drivers: gameWindow (800 by 600 client area, in a window) and gameDX with its device and
// DirectInput. MainWindowFixture makes them for each test; SharedMainWindowFixture once for a
// whole test suite, for suites whose tests also share what is loaded onto the device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/game_dx.h"
#include "framework/game_window.h"
#include "framework/globals.h"
#include "platform/win32/win32_sdl.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { openMainWindow(); }
    void TearDown() override { closeMainWindow(); }

    // Makes the window and its roots, or tears them down.
    static void openMainWindow();
    static void closeMainWindow();

    // Gives the main window the keyboard focus (or takes it away) with a real SDL event, and lets
    // the window procedure handle the resulting messages.
    void setFocus(bool focused);
    // Presses or releases a key with a real SDL event.
    void pushKey(SDL_Scancode scancode, bool down);
    // Takes and dispatches every waiting message.
    static void pumpMessages();

    IDirect3DDevice8* device() { return gameDX->getDevice(); }
    // The back buffer's pixel (0xAARRGGBB).
    std::uint32_t pixel(int x, int y);
    // A width by height texture of one colour.
    IDirect3DTexture8* solidTexture(int width, int height, std::uint32_t colour);
};

// The window and its roots made in SetUpTestSuite and torn down in TearDownTestSuite. Each test
// still starts as on a new window: no key down, the keyboard focus on the window, windowed.
class SharedMainWindowFixture : public MainWindowFixture {
public:
    static void SetUpTestSuite() { openMainWindow(); }
    static void TearDownTestSuite() { closeMainWindow(); }

protected:
    void SetUp() override;
    void TearDown() override;
};
