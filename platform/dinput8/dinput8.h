// The subset of DirectInput 8 that the game calls: the DirectInput interface, the system keyboard
// as a device with the standard 256-byte keyboard data format, and the foreground cooperative
// level. Key states come from the SDL key events that the Windows layer's message pump takes.
#pragma once

#include "platform/win32/win32.h"

// ---- COM basics -----------------------------------------------------------------------------

struct IUnknown;
using LPUNKNOWN = IUnknown*;

// ---- Results --------------------------------------------------------------------------------

constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = static_cast<HRESULT>(0x80070481u);
constexpr HRESULT DIERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);

// ---- Identifiers, data format, cooperative levels -------------------------------------------

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

extern const GUID IID_IDirectInput8A;
extern const GUID GUID_SysKeyboard;

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
};
// The standard keyboard format: 256 bytes, one per DIK code, bit 7 set while the key is down.
extern const DIDATAFORMAT c_dfDIKeyboard;

constexpr DWORD DISCL_EXCLUSIVE = 0x00000001;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002;
constexpr DWORD DISCL_FOREGROUND = 0x00000004;
constexpr DWORD DISCL_BACKGROUND = 0x00000008;

// ---- Key codes (positions on the keyboard) the game asks for --------------------------------

constexpr int DIK_ESCAPE = 0x01;
constexpr int DIK_1 = 0x02;
constexpr int DIK_2 = 0x03;
constexpr int DIK_3 = 0x04;
constexpr int DIK_4 = 0x05;
constexpr int DIK_5 = 0x06;
constexpr int DIK_6 = 0x07;
constexpr int DIK_7 = 0x08;
constexpr int DIK_8 = 0x09;
constexpr int DIK_9 = 0x0A;
constexpr int DIK_0 = 0x0B;
constexpr int DIK_TAB = 0x0F;
constexpr int DIK_H = 0x23;
constexpr int DIK_LSHIFT = 0x2A;
constexpr int DIK_F1 = 0x3B;
constexpr int DIK_UP = 0xC8;
constexpr int DIK_LEFT = 0xCB;
constexpr int DIK_RIGHT = 0xCD;
constexpr int DIK_DOWN = 0xD0;

// ---- Interfaces -----------------------------------------------------------------------------

struct IDirectInputDevice8A {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Only the keyboard format (256 bytes); not while acquired.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // One of EXCLUSIVE/NONEXCLUSIVE and one of FOREGROUND/BACKGROUND; not while acquired.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // In the foreground level, fails with DIERR_OTHERAPPHASPRIO while the window has no keyboard
    // focus. DI_NOEFFECT when already acquired.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Copies the 256 key bytes. DIERR_INPUTLOST once the window has lost the focus since Acquire
    // (the device is then unacquired), DIERR_NOTACQUIRED while not acquired.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;

protected:
    ~IDirectInputDevice8A() = default;
};
using IDirectInputDevice8 = IDirectInputDevice8A;
using LPDIRECTINPUTDEVICE8 = IDirectInputDevice8A*;

struct IDirectInput8A {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Only GUID_SysKeyboard exists; no aggregation.
    virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out, LPUNKNOWN outer) = 0;

protected:
    ~IDirectInput8A() = default;
};
using IDirectInput8 = IDirectInput8A;
using LPDIRECTINPUT8 = IDirectInput8A*;

// version must be DIRECTINPUT_VERSION and riid IID_IDirectInput8A; *out receives an
// IDirectInput8A*.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, LPVOID* out,
                           LPUNKNOWN outer);
