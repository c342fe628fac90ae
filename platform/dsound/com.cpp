// COM's per-thread initialisation count and the one class it can create.

#include "dsound_object.h"
#include "dsound.h"

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

// Counted per thread, so a thread that never called CoInitialize cannot create instances.
thread_local int initCount = 0;

}  // namespace

// The first call on a thread returns S_OK and nested calls return S_FALSE. Each call adds to the
// count, and CoCreateInstance works until the count is back at 0.
HRESULT CoInitialize(LPVOID) { return initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    // Extra calls at 0 are ignored instead of driving the count negative.
    if (initCount > 0) --initCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (initCount == 0) return CO_E_NOTINITIALIZED;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (!(clsid == CLSID_DirectSound)) return REGDB_E_CLASSNOTREG;
    if (!(iid == IID_IDirectSound)) return E_NOINTERFACE;
    *object = static_cast<IDirectSound*>(new DirectSound());
    return S_OK;
}
