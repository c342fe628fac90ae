// The Direct3D 8 object: the one adapter (the desktop) and device creation.
#include <SDL.h>

#include <new>

#include "d3d8.h"
#include "device.h"
#include "platform/win32/win32_sdl.h"
#include "ref_counted.h"

namespace {

// Reference-counted through RefCounted; the device it creates holds a reference to it while the
// device lives.
class Direct3D final : public RefCounted<IDirect3D8> {
public:
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        // Only the default adapter exists; the answer is SDL's desktop mode of display 0, with the
        // format always reported as X8R8G8B8.
        if (adapter != D3DADAPTER_DEFAULT || mode == nullptr) return D3DERR_INVALIDCALL;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return D3DERR_NOTAVAILABLE;
        *mode = D3DDISPLAYMODE{static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                               static_cast<UINT>(desktop.refresh_rate), D3DFMT_X8R8G8B8};
        return S_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviourFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
        constexpr DWORD processing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                     D3DCREATE_MIXED_VERTEXPROCESSING;
        // Keeps only the vertex-processing bits; chosen & (chosen - 1) clears the lowest set bit,
        // so it is nonzero when two or more are given, e.g. software | hardware.
        const DWORD chosen = behaviourFlags & processing;
        // Exactly one way of processing vertices; all three work the same here.
        if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || chosen == 0 ||
            (chosen & (chosen - 1)) != 0) {
            // The out pointer is cleared on refusal, so the caller does not keep a stale value.
            if (device != nullptr) *device = nullptr;
            return D3DERR_INVALIDCALL;
        }
        return Device::create(this, focusWindow, parameters, device);
    }
};

}  // namespace

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    // Answers nullptr for a mismatched SDK version or when win32AcquireVideo fails; no object is
    // made in either case.
    if (sdkVersion != D3D_SDK_VERSION || !win32AcquireVideo()) return nullptr;
    return new Direct3D;
}
