// Reference counting shared by every interface object of the module: an object starts with one
// reference and deletes itself when the last one is released.
#pragma once

#include "platform/win32/win32.h"

template <class Interface>
class RefCounted : public Interface {
public:
    DWORD AddRef() override { return ++references_; }
    DWORD Release() override {
        const DWORD left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~RefCounted() override = default;

private:
    DWORD references_ = 1;
};
