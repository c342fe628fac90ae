/*
 * Holds a surface's pixels with a deferred fill. fillLater records a colour, which is written only
 * when the pixels are next read through pixels(), or dropped when pixelsToOverwrite() hands them
 * out to be fully replaced.
 */
#include "surface.h"

// A new back buffer is opaque black, as after a Present.
Surface::Surface(int width, int height, D3DFORMAT format)
    : pixels_(width, height, 0xFF000000u), format_(format) {}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = pixels_.describe(format_, D3DPOOL_DEFAULT);
    return S_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    // Outstanding drawing is finished first, so the locked memory holds the finished picture.
    if (pendingWork_ != nullptr) pendingWork_->finish();
    return pixels().lock(locked, rect);
}

PixelBuffer& Surface::pixels() {
    if (fillPending_) {
        pixels_.fill(fillColour_);
        fillPending_ = false;
    }
    return pixels_;
}

PixelBuffer& Surface::pixelsToOverwrite() {
    fillPending_ = false;
    return pixels_;
}

void Surface::fillLater(std::uint32_t colour) {
    fillPending_ = true;
    fillColour_ = colour;
}

HRESULT Surface::UnlockRect() {
    // The lock already applied any pending fill, so unlocking goes straight to the buffer.
    return pixels_.unlock();
}
