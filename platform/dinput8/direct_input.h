// The DirectInput object: creates keyboard devices and keeps the process's key state following
// the message pump while it lives.
#pragma once

#include "com_object.h"
#include "dinput8.h"

class DirectInput final : public ComObject<IDirectInput8A> {
public:
    DirectInput();

    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out, LPUNKNOWN outer) override;

private:
    ~DirectInput() override;
};
