/*
 * Keeps a surface's pixels in one vector of width x height 32-bit values and follows Direct3D's
 * locking. lock hands out a pointer to a rectangle's top-left pixel together with the full row
 * pitch, and it refuses a second lock until unlock is called.
 */
#include "pixel_buffer.h"

#include <algorithm>

PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

HRESULT PixelBuffer::lock(D3DLOCKED_RECT* locked, const RECT* rect) {
    // A second lock fails rather than handing out another pointer.
    if (locked == nullptr || locked_) return D3DERR_INVALIDCALL;
    RECT area{0, 0, width_, height_};
    if (rect != nullptr) {
        // The right and bottom edges are exclusive, so a rect of at least one pixel that lies
        // inside the buffer is required.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || rect->right > width_ || rect->bottom > height_) {
            return D3DERR_INVALIDCALL;
        }
        area = *rect;
    }
    // Pitch is the whole row in bytes even for a sub-rectangle.
    locked->Pitch = width_ * 4;
    // The offset is counted in pixels: rect left 2, top 1 on a buffer 8 wide starts 1 * 8 + 2 = 10
    // pixels, 40 bytes, in.
    locked->pBits = pixels_.data() + static_cast<std::size_t>(area.top) * width_ + area.left;
    locked_ = true;
    return S_OK;
}

HRESULT PixelBuffer::unlock() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return S_OK;
}

void PixelBuffer::fill(std::uint32_t colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

D3DSURFACE_DESC PixelBuffer::describe(D3DFORMAT format, D3DPOOL pool) const {
    D3DSURFACE_DESC desc{};
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Pool = pool;
    // Size counts four bytes per pixel whatever format is passed.
    desc.Size = static_cast<UINT>(pixels_.size() * 4);
    desc.MultiSampleType = D3DMULTISAMPLE_NONE;
    desc.Width = static_cast<UINT>(width_);
    desc.Height = static_cast<UINT>(height_);
    return desc;
}
