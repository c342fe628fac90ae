// The back buffer as a lockable surface. A fill can be deferred until the pixels are next used,
// so that a surface that is cleared again anyway is not filled twice; the device's recorded
// drawing is carried out before the surface is locked.
#pragma once

#include "d3d8.h"
#include "pending_work.h"
#include "pixel_buffer.h"
#include "ref_counted.h"

class Surface final : public RefCounted<IDirect3DSurface8> {
public:
    // Throws std::bad_alloc when the pixels cannot be had.
    Surface(int width, int height, D3DFORMAT format);

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    // The pixels, after any deferred fill.
    PixelBuffer& pixels();
    // For a writer that sets every pixel: the deferred fill, if any, is dropped.
    PixelBuffer& pixelsToOverwrite();
    // Every pixel reads as the colour from now on; the fill happens at the next use.
    void fillLater(std::uint32_t colour);
    // What must be finished before a lock (null: nothing).
    void setPendingWork(PendingWork* work) { pendingWork_ = work; }

private:
    PixelBuffer pixels_;
    D3DFORMAT format_;
    PendingWork* pendingWork_ = nullptr;
    bool fillPending_ = false;
    std::uint32_t fillColour_ = 0;
};
