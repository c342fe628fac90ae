/*
 * Wraps one DirectInput keyboard device for the main window. create drops any earlier device and
 * builds a new one from gameDX's DirectInput object, so gameDX must exist first. isKeyDown polls
 * the whole key state on each call. Copying is deleted, so only one owner releases the device.
 */
#include "keyboard_device.h"

#include <cstring>

#include "game_dx.h"
#include "globals.h"

KeyboardDevice::KeyboardDevice() : device(nullptr), created(false) {
    std::memset(state, 0, sizeof state);
}

KeyboardDevice::~KeyboardDevice() {
    if (device != nullptr) {
        device->Unacquire();
        device->Release();
    }
}

HRESULT KeyboardDevice::create(HWND window) {
    if (device != nullptr) {
        device->Unacquire();
        device->Release();
        device = nullptr;
    }
    IDirectInput8* directInput = gameDX->getDirectInput();
    if (directInput == nullptr ||
        FAILED(directInput->CreateDevice(GUID_SysKeyboard, &device, nullptr))) {
        device = nullptr;
        return E_FAIL;
    }
    if (FAILED(device->SetDataFormat(&c_dfDIKeyboard))) {
        return E_FAIL;
    }
    if (FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        return E_FAIL;
    }
    // A device that cannot be acquired now stays: reading it later tries again.
    if (FAILED(device->Acquire())) {
        return E_FAIL;
    }
    created = true;
    return S_OK;
}

bool KeyboardDevice::isKeyDown(int dik) {
    // Before a successful create, the key always reads as up.
    if (!created || device == nullptr || dik < 0 || dik >= static_cast<int>(sizeof state)) {
        return false;
    }
    HRESULT result = device->GetDeviceState(sizeof state, state);
    // Losing the focus makes the read fail with DIERR_INPUTLOST: acquisition is retried until that
    // error stops, then the state is read again.
    if (result == DIERR_INPUTLOST) {
        do {
            result = device->Acquire();
        } while (result == DIERR_INPUTLOST);
        if (FAILED(result)) {
            return false;
        }
        device->GetDeviceState(sizeof state, state);
    } else if (FAILED(result)) {
        return false;
    }
    // DirectInput sets bit 0x80 of a key's byte while the key is down.
    return (state[dik] & 0x80) != 0;
}
