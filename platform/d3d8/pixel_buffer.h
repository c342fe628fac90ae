// The storage of a surface or texture level: 32-bit pixels 0xAARRGGBB, rows packed, with the
// lock state that Direct3D keeps for it.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d8.h"

class PixelBuffer {
public:
    // Throws std::bad_alloc when the pixels cannot be had.
    PixelBuffer(int width, int height, std::uint32_t fill);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }

    // rect null: the whole buffer; a rect must lie inside the buffer and not be empty. Fails
    // while already locked.
    HRESULT lock(D3DLOCKED_RECT* locked, const RECT* rect);
    HRESULT unlock();
    void fill(std::uint32_t colour);
    D3DSURFACE_DESC describe(D3DFORMAT format, D3DPOOL pool) const;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    bool locked_ = false;
};
