// The DirectInput keyboard on a real (headless) SDL window: keys pressed and released with SDL
// events taken by the Windows layer's message pump, and the foreground cooperative level.
#include <gtest/gtest.h>

#include <array>

#include "platform/dinput8/dinput8.h"
#include "platform/win32/win32_sdl.h"

namespace {

using KeyBytes = std::array<BYTE, 256>;

// Each test gets a shown window, a DirectInput object and a keyboard device with the keyboard data
// format at the non-exclusive foreground level; nothing is acquired, so each test sets the focus
// and acquires for itself.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KeyboardTest";
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, "KeyboardTest", "keys", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);

        ASSERT_EQ(
            DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<LPVOID*>(&input), nullptr),
            DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
        // The data format has to be set before Acquire; a device without one is refused, as the
        // last test shows.
        ASSERT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
    }

    // Releases in reverse order of creation; the null checks matter because a failed ASSERT in
    // SetUp returns early and leaves later members null, while TearDown still runs.
    void TearDown() override {
        if (device != nullptr) device->Release();
        if (input != nullptr) input->Release();
        if (window != nullptr) DestroyWindow(window);
        win32PumpEvents();
    }

    // Pushes a focus event addressed to this window's SDL id and pumps at once, so the Windows
    // layer has taken in the focus change before the next device call.
    void pushFocus(bool gained) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        event.window.windowID = SDL_GetWindowID(win32SdlWindow(window));
        SDL_PushEvent(&event);
        win32PumpEvents();
    }

    // Fills both the scancode and the key symbol derived from it, and pumps at once like
    // pushFocus.
    void pushKey(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(win32SdlWindow(window));
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        SDL_PushEvent(&event);
        win32PumpEvents();
    }

    // The buffer starts at 0xEE so any byte GetDeviceState leaves unwritten fails a comparison
    // with expected bytes of 0 and 0x80; EXPECT is used because gtest's ASSERT works only in
    // functions returning void.
    KeyBytes read() {
        KeyBytes keys;
        keys.fill(0xEE);
        EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DI_OK);
        return keys;
    }

    HWND window = nullptr;
    IDirectInput8* input = nullptr;
    IDirectInputDevice8* device = nullptr;
};

TEST_F(KeyboardTest, KeysReadDownWhileHeldAtTheirDikCode) {
    struct Case {
        SDL_Scancode scancode;
        int dik;
    };
    // Letters, digits, modifiers, function and arrow keys; the last four give their DIK codes as
    // numbers.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, DIK_1},
        {SDL_SCANCODE_9, DIK_9},           {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_TAB, DIK_TAB},       {SDL_SCANCODE_H, DIK_H},
        {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_F1, DIK_F1},
        {SDL_SCANCODE_UP, DIK_UP},         {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT},   {SDL_SCANCODE_DOWN, DIK_DOWN},
        {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_KP_ENTER, 0x9C},     {SDL_SCANCODE_DELETE, 0xD3},
    };
    pushFocus(true);
    ASSERT_EQ(device->Acquire(), DI_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        pushKey(c.scancode, true);
        KeyBytes expected{};
        // Exactly one byte is 0x80 and all 255 others must read 0.
        expected[c.dik] = 0x80;
        EXPECT_EQ(read(), expected);
        EXPECT_EQ(read(), expected) << "a held key stays down on every read";
        pushKey(c.scancode, false);
        // After the release the whole state is zero again, so no key stays down into the next
        // case.
        EXPECT_EQ(read(), KeyBytes{});
    }
}

TEST_F(KeyboardTest, KeysWithoutDikCodeReadAsUp) {
    pushFocus(true);
    ASSERT_EQ(device->Acquire(), DI_OK);
    // Both keys are pressed and never released, yet no byte of the state is set.
    pushKey(SDL_SCANCODE_F24, true);
    pushKey(SDL_SCANCODE_KP_HEXADECIMAL, true);
    EXPECT_EQ(read(), KeyBytes{});
}

TEST_F(KeyboardTest, ForegroundDeviceFollowsTheWindowFocus) {
    KeyBytes keys{};
    pushFocus(false);
    // Without focus the foreground device can't be acquired, and reading an unacquired device
    // fails with DIERR_NOTACQUIRED.
    EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO) << "no focus, no acquisition";
    EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DIERR_NOTACQUIRED);

    pushFocus(true);
    ASSERT_EQ(device->Acquire(), DI_OK);
    // A second Acquire on an acquired device reports no effect rather than an error.
    EXPECT_EQ(device->Acquire(), DI_NOEFFECT);
    pushKey(SDL_SCANCODE_LEFT, true);
    EXPECT_EQ(read()[DIK_LEFT], 0x80);

    pushFocus(false);
    // Losing focus while acquired is reported once as DIERR_INPUTLOST; the device is then
    // unacquired, so the next read gives DIERR_NOTACQUIRED and Acquire is refused until the focus
    // returns.
    EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DIERR_INPUTLOST);
    EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DIERR_NOTACQUIRED);
    EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);

    // Back in front, the device must be acquired again; the key held before the focus went away
    // reads as up, since its release may have gone to another window.
    pushFocus(true);
    EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DIERR_NOTACQUIRED);
    ASSERT_EQ(device->Acquire(), DI_OK);
    EXPECT_EQ(read(), KeyBytes{});

    EXPECT_EQ(device->Unacquire(), DI_OK);
    EXPECT_EQ(device->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DIERR_NOTACQUIRED);
}

// Focus lost and regained with no read in between still reports DIERR_INPUTLOST on the next read,
// after which Acquire succeeds.
TEST_F(KeyboardTest, FocusLostAndRegainedBetweenReadsStillLosesTheInput) {
    pushFocus(true);
    ASSERT_EQ(device->Acquire(), DI_OK);
    pushFocus(false);
    pushFocus(true);
    KeyBytes keys{};
    EXPECT_EQ(device->GetDeviceState(keys.size(), keys.data()), DIERR_INPUTLOST);
    EXPECT_EQ(device->Acquire(), DI_OK);
}

TEST_F(KeyboardTest, BackgroundDeviceReadsWithoutFocus) {
    pushFocus(false);
    // The cooperative level can change while unacquired; with DISCL_BACKGROUND, Acquire and key
    // reads work without focus.
    ASSERT_EQ(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(device->Acquire(), DI_OK);
    pushKey(SDL_SCANCODE_H, true);
    EXPECT_EQ(read()[DIK_H], 0x80);
}

TEST_F(KeyboardTest, RefusesWhatItDoesNotSupport) {
    KeyBytes keys{};
    IDirectInput8* other = nullptr;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    auto* otherOut = reinterpret_cast<LPVOID*>(&other);
    // Versions 0x0700 and 0x0900 get different errors, a wrong interface id gives
    // DIERR_NOINTERFACE and a null instance DIERR_INVALIDPARAM; other stays null through all four.
    EXPECT_EQ(DirectInput8Create(instance, 0x0700, IID_IDirectInput8A, otherOut, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(DirectInput8Create(instance, 0x0900, IID_IDirectInput8A, otherOut, nullptr),
              DIERR_BETADIRECTINPUTVERSION);
    EXPECT_EQ(
        DirectInput8Create(instance, DIRECTINPUT_VERSION, GUID_SysKeyboard, otherOut, nullptr),
        DIERR_NOINTERFACE);
    EXPECT_EQ(
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, otherOut, nullptr),
        DIERR_INVALIDPARAM);
    EXPECT_EQ(other, nullptr);

    // Starts non-null so the check below proves that a refused CreateDevice writes null to its out
    // pointer.
    IDirectInputDevice8* mouse = reinterpret_cast<IDirectInputDevice8*>(1);
    EXPECT_EQ(input->CreateDevice(IID_IDirectInput8A, &mouse, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(mouse, nullptr);

    // A format whose data size is 80 bytes rather than the keyboard's 256 is refused.
    const DIDATAFORMAT joystick = {sizeof(DIDATAFORMAT), 0, 0, 80, 0};
    EXPECT_EQ(device->SetDataFormat(&joystick), DIERR_INVALIDPARAM);
    // The level needs exactly one of exclusive and non-exclusive, and a window.
    EXPECT_EQ(device->SetCooperativeLevel(window, DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(device->SetCooperativeLevel(window,
                                          DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);

    pushFocus(true);
    ASSERT_EQ(device->Acquire(), DI_OK);
    // GetDeviceState takes only the full 256-byte size and refuses a null buffer, and
    // SetDataFormat is refused while acquired.
    EXPECT_EQ(device->GetDeviceState(255, keys.data()), DIERR_INVALIDPARAM);
    EXPECT_EQ(device->GetDeviceState(keys.size(), nullptr), E_POINTER);
    EXPECT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
}

TEST_F(KeyboardTest, DeviceWithoutDataFormatCannotBeAcquired) {
    IDirectInputDevice8* fresh = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &fresh, nullptr), DI_OK);
    pushFocus(true);
    // Even with focus, Acquire fails on a device that never had SetDataFormat.
    EXPECT_EQ(fresh->Acquire(), DIERR_INVALIDPARAM);
    fresh->Release();
}

}  // namespace
