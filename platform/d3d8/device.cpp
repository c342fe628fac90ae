#include "device.h"

#include <SDL.h>

#include <cstring>
#include <new>

namespace {

constexpr DWORD kTexturedFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD kColouredFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kMaxBackBufferSide = 8192;
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000u;
constexpr int kMaxRecorded = 1 << 16;
// Triangles set up by one thread at a time, and rows drawn: bands small enough that the threads
// end together, large enough that a band of rows steps into each of its triangles once for many
// rows. Each band walks the whole list of triangles and steps into every triangle it cuts, so the
// rows are cut into a few bands for each thread, not more.
constexpr int kPrepareBand = 256;
constexpr int kDrawBandsPerThread = 3;
constexpr int kDrawBandRows = 16;

float floatAt(const BYTE* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

DWORD dwordAt(const BYTE* bytes) {
    DWORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool validParameters(const D3DPRESENT_PARAMETERS& p) {
    return p.BackBufferWidth > 0 && p.BackBufferHeight > 0 &&
           p.BackBufferWidth <= kMaxBackBufferSide && p.BackBufferHeight <= kMaxBackBufferSide &&
           (p.BackBufferFormat == D3DFMT_A8R8G8B8 || p.BackBufferFormat == D3DFMT_X8R8G8B8) &&
           p.BackBufferCount <= 1 && p.MultiSampleType == D3DMULTISAMPLE_NONE &&
           p.SwapEffect == D3DSWAPEFFECT_DISCARD && !p.EnableAutoDepthStencil;
}

}  // namespace

HRESULT Device::create(IDirect3D8* direct3D, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice8** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (parameters == nullptr || !validParameters(*parameters)) return D3DERR_INVALIDCALL;
    // The device window is the focus window unless the parameters name another.
    if (parameters->hDeviceWindow == nullptr) parameters->hDeviceWindow = focusWindow;
    std::unique_ptr<Presenter> presenter = Presenter::create(parameters->hDeviceWindow);
    if (presenter == nullptr) return D3DERR_NOTAVAILABLE;
    Device* created = new Device(direct3D, std::move(presenter));
    const HRESULT result = created->applyParameters(*parameters);
    if (FAILED(result)) {
        created->Release();
        return result;
    }
    *device = created;
    return S_OK;
}

Device::Device(IDirect3D8* direct3D, std::unique_ptr<Presenter> presenter)
    : direct3D_(direct3D), presenter_(std::move(presenter)) {
    direct3D_->AddRef();
}

Device::~Device() {
    finish();
    if (texture_ != nullptr) texture_->Release();
    if (backBuffer_ != nullptr) {
        backBuffer_->setPendingWork(nullptr);
        backBuffer_->Release();
    }
    presenter_.reset();
    direct3D_->Release();
}

HRESULT Device::applyParameters(const D3DPRESENT_PARAMETERS& parameters) {
    if (!validParameters(parameters) || parameters.hDeviceWindow == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const int width = static_cast<int>(parameters.BackBufferWidth);
    const int height = static_cast<int>(parameters.BackBufferHeight);
    Surface* backBuffer;
    try {
        backBuffer = new Surface(width, height, parameters.BackBufferFormat);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = presenter_->configure(width, height, parameters.Windowed != FALSE);
    if (FAILED(result)) {
        backBuffer->Release();
        return result;
    }
    finish();
    if (backBuffer_ != nullptr) {
        backBuffer_->setPendingWork(nullptr);
        backBuffer_->Release();
    }
    backBuffer_ = backBuffer;
    backBuffer_->setPendingWork(this);
    if (parameters.Windowed) {
        pacer_.stop();
    } else {
        pacer_.pace(presenter_->refreshRate());
    }
    restoreDefaultState();
    return S_OK;
}

void Device::restoreDefaultState() {
    viewport_ = D3DVIEWPORT8{0,
                             0,
                             static_cast<DWORD>(backBuffer_->width()),
                             static_cast<DWORD>(backBuffer_->height()),
                             0.0f,
                             1.0f};
    vertexFormat_ = 0;
    if (texture_ != nullptr) texture_->Release();
    texture_ = nullptr;
    magFilter_ = TextureFilter::Point;
    minFilter_ = TextureFilter::Point;
    inScene_ = false;
}

RasterTarget Device::renderTarget() {
    PixelBuffer& pixels = backBuffer_->pixels();
    return RasterTarget{pixels.pixels(), pixels.width(), pixels.width(), pixels.height()};
}

// Triangle i of a strip is (i, i + 1, i + 2), with the first two swapped on odd i so that every
// triangle keeps the winding of the first.
template <class VertexAt>
void Device::recordStrip(const RasterState& state, Texture* texture, UINT count,
                         VertexAt vertexAt) {
    limitRecorded();
    if (texture != nullptr) hold(texture);
    const RasterTarget target = renderTarget();
    const RasterRect clip = viewportRect();
    RasterVertex first = vertexAt(0);
    RasterVertex second = vertexAt(1);
    for (UINT i = 0; i < count; ++i) {
        const RasterVertex third = vertexAt(i + 2);
        if (i % 2 == 0) {
            recorded_.add(target, clip, state, first, second, third);
        } else {
            recorded_.add(target, clip, state, second, first, third);
        }
        first = second;
        second = third;
    }
}

// Drawing that never reaches a Present or a lock is carried out now and then, so that what is
// recorded stays bounded.
void Device::limitRecorded() {
    if (recorded_.size() >= kMaxRecorded) finish();
}

void Device::hold(Texture* texture) {
    // Drawing recorded by another device is finished first: one reader at a time.
    if (texture->reader() != nullptr && texture->reader() != this) texture->reader()->finish();
    texture->setReader(this);
    texture->AddRef();
    held_.push_back(texture);
}

void Device::finish() {
    if (!recorded_.empty()) {
        workers_.run(recorded_.size(), kPrepareBand,
                     [this](int first, int last) { recorded_.prepare(first, last); });
        const int height = backBuffer_->height();
        const int bands = kDrawBandsPerThread * workers_.threads();
        workers_.run(height, std::max(kDrawBandRows, (height + bands - 1) / bands),
                     [this](int top, int bottom) { recorded_.draw(top, bottom); });
    }
    dropRecorded();
}

void Device::dropRecorded() {
    recorded_.clear();
    for (Texture* texture : held_) {
        texture->setReader(nullptr);
        texture->Release();
    }
    held_.clear();
}

RasterRect Device::viewportRect() const {
    return RasterRect{static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                      static_cast<int>(viewport_.X + viewport_.Width),
                      static_cast<int>(viewport_.Y + viewport_.Height)};
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
    return Texture::create(width, height, levels, usage, format, pool, texture);
}

HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return S_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return S_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float,
                      DWORD) {
    // Without a depth or stencil buffer only the render target can be cleared.
    if (count != 0 || rects != nullptr || flags != D3DCLEAR_TARGET) return D3DERR_INVALIDCALL;
    const RasterRect area = viewportRect();
    if (area.left >= area.right || area.top >= area.bottom) return S_OK;
    // A clear of the whole buffer makes a deferred fill needless. The clear is recorded with the
    // drawing, as a rectangle of the colour with its edges half a pixel outside the area's pixel
    // centres, and so is done band by band with it.
    const bool whole = area.left == 0 && area.top == 0 && area.right == backBuffer_->width() &&
                       area.bottom == backBuffer_->height();
    PixelBuffer& pixels = whole ? backBuffer_->pixelsToOverwrite() : backBuffer_->pixels();
    // Nothing recorded before a clear of the whole buffer would show.
    if (whole) dropRecorded();
    limitRecorded();
    const RasterTarget target{pixels.pixels(), pixels.width(), pixels.width(), pixels.height()};
    const float left = static_cast<float>(area.left) - 0.5f;
    const float top = static_cast<float>(area.top) - 0.5f;
    const float right = static_cast<float>(area.right) - 0.5f;
    const float bottom = static_cast<float>(area.bottom) - 0.5f;
    const RasterVertex corners[4] = {{left, top, 0.0f, 0.0f, colour},
                                     {right, top, 0.0f, 0.0f, colour},
                                     {right, bottom, 0.0f, 0.0f, colour},
                                     {left, bottom, 0.0f, 0.0f, colour}};
    recorded_.addRectangle(target, area, RasterState{}, corners);
    return S_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion) {
    if (sourceRect != nullptr || destRect != nullptr || destWindowOverride != nullptr ||
        dirtyRegion != nullptr || inScene_) {
        return D3DERR_INVALIDCALL;
    }
    finish();
    pacer_.waitForRefresh();
    const HRESULT result = presenter_->show(backBuffer_->pixels().pixels());
    // The discarded back buffer reads as a cleared screen. The fill waits for the next use of the
    // pixels, so that the next frame's own Clear of the whole buffer is the only pass.
    backBuffer_->fillLater(kOpaqueBlack);
    return result;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    // A reset keeps the device window; the parameters may name it or leave it out.
    if (parameters->hDeviceWindow == nullptr) parameters->hDeviceWindow = presenter_->window();
    if (parameters->hDeviceWindow != presenter_->window()) return D3DERR_INVALIDCALL;
    return applyParameters(*parameters);
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return S_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return S_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    const std::uint64_t right = std::uint64_t{viewport->X} + viewport->Width;
    const std::uint64_t bottom = std::uint64_t{viewport->Y} + viewport->Height;
    if (right > static_cast<std::uint64_t>(backBuffer_->width()) ||
        bottom > static_cast<std::uint64_t>(backBuffer_->height())) {
        return D3DERR_INVALIDCALL;
    }
    viewport_ = *viewport;
    return S_OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
    if (handle != kTexturedFormat && handle != kColouredFormat) return D3DERR_INVALIDCALL;
    vertexFormat_ = handle;
    return S_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DTexture8* texture) {
    if (stage != 0) return D3DERR_INVALIDCALL;
    auto* ours = dynamic_cast<Texture*>(texture);
    if (texture != nullptr && ours == nullptr) return D3DERR_INVALIDCALL;
    // The device holds a reference to its texture, as Direct3D does.
    if (ours != nullptr) ours->AddRef();
    if (texture_ != nullptr) texture_->Release();
    texture_ = ours;
    return S_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage != 0 || (value != D3DTEXF_POINT && value != D3DTEXF_LINEAR)) {
        return D3DERR_INVALIDCALL;
    }
    const TextureFilter filter =
        value == D3DTEXF_LINEAR ? TextureFilter::Linear : TextureFilter::Point;
    switch (type) {
        case D3DTSS_MAGFILTER:
            magFilter_ = filter;
            return S_OK;
        case D3DTSS_MINFILTER:
            minFilter_ = filter;
            return S_OK;
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                                UINT stride) {
    const bool coloured = vertexFormat_ == kColouredFormat;
    const UINT size = coloured ? 28 : 24;
    if (type != D3DPT_TRIANGLESTRIP || count == 0 || vertices == nullptr || vertexFormat_ == 0 ||
        stride < size) {
        return D3DERR_INVALIDCALL;
    }
    RasterState state;
    if (texture_ != nullptr) state.texture = texture_->raster();
    state.magFilter = magFilter_;
    state.minFilter = minFilter_;
    state.cullCounterClockwise = true;
    const auto* bytes = static_cast<const BYTE*>(vertices);
    // x, y, z, rhw, [diffuse], u, v. Vertices are pre-transformed with rhw 1, so z and rhw play
    // no part: there is no depth buffer and interpolation is linear on the screen.
    recordStrip(state, texture_, count, [&](UINT i) {
        const BYTE* vertex = bytes + static_cast<std::size_t>(i) * stride;
        const BYTE* texCoords = vertex + (coloured ? 20 : 16);
        return RasterVertex{floatAt(vertex), floatAt(vertex + 4), floatAt(texCoords),
                            floatAt(texCoords + 4), coloured ? dwordAt(vertex + 16) : 0xFFFFFFFFu};
    });
    return S_OK;
}

BOOL Device::ShowCursor(BOOL show) {
    const int before = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return before == SDL_ENABLE ? TRUE : FALSE;
}

void Device::drawSpriteQuad(Texture& texture, const RasterVertex quad[4]) {
    RasterState state;
    state.texture = texture.raster();
    state.magFilter = TextureFilter::Linear;
    state.minFilter = TextureFilter::Linear;
    state.address = TextureAddress::Clamp;
    state.blend = true;
    // The quad's two triangles as one rectangle: one span a row.
    limitRecorded();
    hold(&texture);
    const RasterVertex around[4] = {quad[0], quad[1], quad[3], quad[2]};
    recorded_.addRectangle(renderTarget(), viewportRect(), state, around);
}
