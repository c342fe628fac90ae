// The system keyboard through DirectInput: is this key (a DIK code) down now?
#pragma once

#include "platform/dinput8/dinput8.h"

class KeyboardDevice {
public:
    KeyboardDevice();
    KeyboardDevice(const KeyboardDevice&) = delete;
    KeyboardDevice& operator=(const KeyboardDevice&) = delete;
    ~KeyboardDevice();

    // Drops the old device, then creates and acquires a new one in the foreground for the window.
    // S_OK, or E_FAIL for any failing step.
    HRESULT create(HWND window);
    // Reads all 256 key states anew on every call. Codes outside 0 to 255 read as up.
    bool isKeyDown(int dik);

private:
    IDirectInputDevice8* device;
    BYTE state[256];
    bool created;
};
