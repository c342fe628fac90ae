// The DirectInput object: creates keyboard devices and keeps the process's key state following
// the message pump while it lives.
#pragma once

#include "dinput8.h"
#include "input_object.h"

class DirectInput final : public InputObject<IDirectInput8A> {
public:
    DirectInput();

    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out, LPUNKNOWN outer) override;

private:
    ~DirectInput() override;
};
