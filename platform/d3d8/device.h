// The Direct3D 8 device: its state, the back buffer and the drawing calls, which hand triangles
// to the rasterizer. Triangles are set up as they are drawn and carried out together, in bands
// of rows on every processor, when their pixels are next needed (Present, Clear, a lock of the
// back buffer or of a texture they read, Reset). In full screen Present waits for the display's
// next refresh; in a window it is immediate.
#pragma once

#include <memory>
#include <vector>

#include "band_workers.h"
#include "d3d8.h"
#include "pending_work.h"
#include "presenter.h"
#include "rasterizer.h"
#include "ref_counted.h"
#include "refresh_pacer.h"
#include "surface.h"
#include "texture.h"

class Device final : public RefCounted<IDirect3DDevice8>, public PendingWork {
public:
    // What IDirect3D8::CreateDevice does once its own arguments are checked. Holds a reference
    // to direct3D while it lives.
    static HRESULT create(IDirect3D8* direct3D, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice8** device);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface8** surface) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                            UINT stride) override;
    BOOL ShowCursor(BOOL show) override;

    // For the D3DX sprite: a textured axis-aligned quad (a strip of four vertices) drawn with the
    // sprite's own states (linear filtering, clamped addressing, source-alpha blending, no
    // culling) into the current viewport. The device's state is not touched.
    void drawSpriteQuad(Texture& texture, const RasterVertex quad[4]);

    // Carries out the recorded triangles.
    void finish() override;

private:
    Device(IDirect3D8* direct3D, std::unique_ptr<Presenter> presenter);
    ~Device() override;

    // Checks the parameters and makes the back buffer and presentation that they ask for.
    HRESULT applyParameters(const D3DPRESENT_PARAMETERS& parameters);
    void restoreDefaultState();
    RasterTarget renderTarget();
    RasterRect viewportRect() const;
    // Records the strip's triangles, holding the texture until they are drawn.
    template <class VertexAt>
    void recordStrip(const RasterState& state, Texture* texture, UINT count, VertexAt vertexAt);
    void hold(Texture* texture);
    // Forgets the recorded triangles and lets go of their textures.
    void dropRecorded();
    void limitRecorded();

    IDirect3D8* direct3D_;
    std::unique_ptr<Presenter> presenter_;
    Surface* backBuffer_ = nullptr;
    D3DVIEWPORT8 viewport_{};
    DWORD vertexFormat_ = 0;
    Texture* texture_ = nullptr;
    TextureFilter magFilter_ = TextureFilter::Point;
    TextureFilter minFilter_ = TextureFilter::Point;
    bool inScene_ = false;
    TriangleBatch recorded_;
    std::vector<Texture*> held_;  // one reference for each recorded strip that reads a texture
    RefreshPacer pacer_{RefreshClock::current()};  // paces Present in full screen
    BandWorkers workers_{BandWorkers::configuredThreads()};
};
