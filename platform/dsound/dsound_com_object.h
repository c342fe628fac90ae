// Reference counting for the layer's COM objects: created with one reference, deleted when the
// last one is released.
#pragma once

#include <atomic>

#include "objbase.h"

template <class Interface>
class ComObject : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};
