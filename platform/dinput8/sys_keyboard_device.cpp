/*
 * The keyboard device as a small state machine. A data format must be set before Acquire, and the
 * format and cooperative level can change only while the device is unacquired. A foreground device
 * records the focus-loss count at Acquire; any later loss, or the focus being elsewhere, drops the
 * acquisition at the next GetDeviceState. A background device copies the shared key bytes whatever
 * the focus.
 */
#include "sys_keyboard_device.h"

#include "keyboard_state.h"
#include "platform/win32/win32_sdl.h"

constexpr DWORD keyboardDataSize = 256;

// One byte for each of the 256 key codes.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, keyboardDataSize, 256};

SysKeyboardDevice::SysKeyboardDevice(DirectInput* owner) : owner(owner) {
    owner->AddRef();
}

SysKeyboardDevice::~SysKeyboardDevice() {
    owner->Release();
}

HRESULT SysKeyboardDevice::SetDataFormat(const DIDATAFORMAT* format) {
    if (format == nullptr) {
        return E_POINTER;
    }
    if (acquired) {
        return DIERR_ACQUIRED;
    }
    if (format->dwDataSize != keyboardDataSize) {
        return DIERR_INVALIDPARAM;
    }
    formatSet = true;
    return DI_OK;
}

HRESULT SysKeyboardDevice::SetCooperativeLevel(HWND newWindow, DWORD flags) {
    if (acquired) {
        return DIERR_ACQUIRED;
    }
    bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
    bool nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
    bool inForeground = (flags & DISCL_FOREGROUND) != 0;
    bool inBackground = (flags & DISCL_BACKGROUND) != 0;
    // Equal flags mean that both or neither of a pair was given, and either case is rejected.
    if (exclusive == nonExclusive || inForeground == inBackground) {
        return DIERR_INVALIDPARAM;
    }
    // The handle must map to an SDL window so that the focus checks have a window id to compare.
    if (win32SdlWindow(newWindow) == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    window = newWindow;
    foreground = inForeground;
    return DI_OK;
}

HRESULT SysKeyboardDevice::Acquire() {
    if (!formatSet) {
        return DIERR_INVALIDPARAM;
    }
    if (acquired) {
        return DI_NOEFFECT;
    }
    if (foreground && !keyboardStateHasFocus(window)) {
        return DIERR_OTHERAPPHASPRIO;
    }
    acquired = true;
    // Taken after the focus check, so only losses after this acquisition end it.
    focusLossesAtAcquire = keyboardStateFocusLosses();
    return DI_OK;
}

HRESULT SysKeyboardDevice::Unacquire() {
    if (!acquired) {
        return DI_NOEFFECT;
    }
    acquired = false;
    return DI_OK;
}

HRESULT SysKeyboardDevice::GetDeviceState(DWORD size, LPVOID data) {
    if (data == nullptr) {
        return E_POINTER;
    }
    if (size != keyboardDataSize) {
        return DIERR_INVALIDPARAM;
    }
    if (!acquired) {
        return DIERR_NOTACQUIRED;
    }
    // A foreground device loses its acquisition with the focus, even when the focus has come back
    // since: the owner has to acquire it again.
    if (foreground &&
        (keyboardStateFocusLosses() != focusLossesAtAcquire || !keyboardStateHasFocus(window))) {
        acquired = false;
        return DIERR_INPUTLOST;
    }
    keyboardStateCopy(static_cast<BYTE*>(data));
    return DI_OK;
}
