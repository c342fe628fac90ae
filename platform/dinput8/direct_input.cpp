/*
 * Creates the DirectInput object and its keyboard devices. Arguments are checked in a fixed order,
 * and *out is cleared before any failure can return. Each DirectInput object holds one reference
 * on the shared keyboard state from its construction to its destruction.
 */
#include "direct_input.h"

#include "keyboard_state.h"
#include "sys_keyboard_device.h"

const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

DirectInput::DirectInput() {
    keyboardStateAttach();
}

DirectInput::~DirectInput() {
    keyboardStateDetach();
}

HRESULT DirectInput::CreateDevice(REFGUID device, IDirectInputDevice8A** out, LPUNKNOWN outer) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (outer != nullptr) {
        return DIERR_NOAGGREGATION;
    }
    if (!(device == GUID_SysKeyboard)) {
        return DIERR_DEVICENOTREG;
    }
    *out = new SysKeyboardDevice(this);
    return DI_OK;
}

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, LPVOID* out,
                           LPUNKNOWN outer) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (instance == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    if (version < DIRECTINPUT_VERSION) {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (version > DIRECTINPUT_VERSION) {
        return DIERR_BETADIRECTINPUTVERSION;
    }
    if (!(riid == IID_IDirectInput8A)) {
        return DIERR_NOINTERFACE;
    }
    if (outer != nullptr) {
        return DIERR_NOAGGREGATION;
    }
    *out = static_cast<IDirectInput8A*>(new DirectInput());
    return DI_OK;
}
