// Reference counting of the DirectInput objects: every object starts with one reference and the
// last Release destroys it.
#pragma once

#include "dinput8.h"

template <typename Interface>
class InputObject : public Interface {
public:
    InputObject() = default;
    InputObject(const InputObject&) = delete;
    InputObject& operator=(const InputObject&) = delete;

    ULONG AddRef() override { return ++references; }

    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~InputObject() = default;

private:
    ULONG references = 1;
};
