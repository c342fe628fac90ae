/*
 * Texture objects for the D3D8 layer. create accepts only one shape of texture and builds it with
 * transparent texels and empty row extents. A lock first finishes any recorded drawing that reads
 * the texture. A successful unlock rescans each row's visible span and takes a fresh contents
 * number, so raster() matches the texels as of the last unlock.
 */
#include "texture.h"

#include <atomic>
#include <new>

namespace {

constexpr UINT kMaxTextureSide = 4096;

bool isPowerOfTwo(UINT n) {
    // n & (n - 1) clears the lowest set bit, so the result is zero only when n has a single bit
    // set: 64 & 63 is 0, while 48 & 47 is 32.
    return n != 0 && (n & (n - 1)) == 0;
}

// A number never given out before in this process.
std::uint64_t newContents() {
    static std::atomic<std::uint64_t> last{0};
    // The counter is incremented before it is returned, so the first value is 1. It is atomic, so
    // textures made on different threads still get distinct numbers.
    return ++last;
}

}  // namespace

// New textures are transparent black: no row has a visible texel.
Texture::Texture(int width, int height)
    : pixels_(width, height, 0),
      extents_(static_cast<std::size_t>(height), TexelExtent{0, 0}),
      contents_(newContents()) {}

HRESULT Texture::create(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || width > kMaxTextureSide ||
        height > kMaxTextureSide || levels > 1 || usage != 0 || format != D3DFMT_A8R8G8B8 ||
        pool != D3DPOOL_MANAGED) {
        return D3DERR_INVALIDCALL;
    }
    try {
        *texture = new Texture(static_cast<int>(width), static_cast<int>(height));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = pixels_.describe(D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    return S_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (level != 0) return D3DERR_INVALIDCALL;
    // Finished first so that recorded drawing reads the texels as they were, not the ones the
    // caller is about to write.
    if (reader_ != nullptr) reader_->finish();
    return pixels_.lock(locked, rect);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level != 0) return D3DERR_INVALIDCALL;
    const HRESULT result = pixels_.unlock();
    if (SUCCEEDED(result)) {
        findExtents();
        contents_ = newContents();
    }
    return result;
}

RasterTexture Texture::raster() const {
    return RasterTexture{pixels_.pixels(), pixels_.width(), pixels_.height(), extents_.data(),
                         contents_};
}

void Texture::findExtents() {
    const int width = pixels_.width();
    for (int y = 0; y < pixels_.height(); ++y) {
        const std::uint32_t* row = pixels_.pixels() + static_cast<std::size_t>(y) * width;
        auto visible = [row](int x) { return (row[x] >> 24) != 0; };
        int begin = 0, end = width;
        while (begin < end && !visible(begin)) ++begin;
        while (end > begin && !visible(end - 1)) --end;
        // begin is the first texel with nonzero alpha and end is one past the last. For width 8
        // with alpha only at 2 and 5 this gives {2, 6}; a fully transparent row ends as {8, 8}.
        extents_[static_cast<std::size_t>(y)] = TexelExtent{begin, end};
    }
}
