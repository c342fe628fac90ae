// The part of COM that the game calls: per-thread initialisation and creating the DirectSound
// object by its class id. Interfaces are C++ classes with reference counting.
#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

extern const GUID GUID_NULL;

constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// S_OK on the thread's first call, S_FALSE on every further one; each must be matched by one
// CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
// Creates an object of a known class on a thread that has called CoInitialize.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);
