// Textures: A8R8G8B8, power-of-two sides, one level, managed pool.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d8.h"
#include "pending_work.h"
#include "pixel_buffer.h"
#include "rasterizer.h"
#include "ref_counted.h"

class Texture final : public RefCounted<IDirect3DTexture8> {
public:
    // What IDirect3DDevice8::CreateTexture does.
    static HRESULT create(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture);

    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    const PixelBuffer& pixels() const { return pixels_; }
    // The texture as the rasterizer reads it, with each row's visible extent as of the last
    // unlock.
    RasterTexture raster() const;
    // The drawing recorded to read this texture, finished before the texels change (null:
    // none).
    PendingWork* reader() const { return reader_; }
    void setReader(PendingWork* reader) { reader_ = reader; }

private:
    Texture(int width, int height);
    void findExtents();

    PixelBuffer pixels_;
    std::vector<TexelExtent> extents_;
    std::uint64_t contents_;  // RasterTexture::contents, new at every unlock
    PendingWork* reader_ = nullptr;
};
