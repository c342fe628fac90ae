// The system keyboard as a DirectInput device.
#pragma once

#include <cstdint>

#include "direct_input.h"

class SysKeyboardDevice final : public InputObject<IDirectInputDevice8A> {
public:
    // Holds a reference to its DirectInput object for as long as it lives.
    explicit SysKeyboardDevice(DirectInput* owner);

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, LPVOID data) override;

private:
    ~SysKeyboardDevice() override;

    DirectInput* owner;
    bool formatSet = false;
    HWND window = nullptr;
    bool foreground = false;
    bool acquired = false;
    std::uint64_t focusLossesAtAcquire = 0;
};
