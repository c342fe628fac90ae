// The back buffer as a lockable surface.
#pragma once

#include "d3d8.h"
#include "pixel_buffer.h"
#include "ref_counted.h"

class Surface final : public RefCounted<IDirect3DSurface8> {
public:
    // Throws std::bad_alloc when the pixels cannot be had.
    Surface(int width, int height, D3DFORMAT format);

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    PixelBuffer& pixels() { return pixels_; }

private:
    PixelBuffer pixels_;
    D3DFORMAT format_;
};
