/*
 * Implements scene::Canvas on the Direct3D 8 device, so a layout can be drawn and its back buffer
 * read back. open creates, in order, the window, the interface, the device, one texture for each
 * layout image (kept in layout.images order, so a scene image index selects textures_[index]),
 * then the D3DX sprite and font. The draw methods use device_, sprite_, font_ and textures_
 * without checks, so open must have succeeded first. clear begins the scene and finish ends it,
 * with tile, sprite, particle and text calls in between. The destructor releases whatever open
 * obtained in reverse order, so a partly failed open is still cleaned up.
 */
#include "device_canvas.h"

#include <cstdio>
#include <cstring>

#include "vertices.h"

namespace {

using d3d8test::ColouredVertex;
using d3d8test::TexturedVertex;

// The vertex formats must match TexturedVertex and ColouredVertex: pretransformed positions with
// one texture coordinate, plus a diffuse colour for particles.
constexpr DWORD kTextured = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD kColoured = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// N strip vertices make N - 2 triangles: 4 give the two triangles of a tile top, 6 give the four
// of its side faces. z is 0 and rhw is 1 for every vertex.
template <int N>
void drawStrip(IDirect3DDevice8* device, const float* x, const float* y, const float* u,
               const float* v) {
    TexturedVertex strip[N];
    for (int i = 0; i < N; ++i) strip[i] = {x[i], y[i], 0.0f, 1.0f, u[i], v[i]};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, N - 2, strip, sizeof(TexturedVertex));
}

}  // namespace

bool DeviceCanvas::open(const scene::Layout& layout, bool windowed) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "d3d8 bench";
    RegisterClassExA(&windowClass);
    // Grows the rectangle so that the client area, not the outer window, is layout.width x
    // layout.height.
    RECT frame{0, 0, layout.width, layout.height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowExA(0, "d3d8 bench", "d3d8 bench", WS_OVERLAPPEDWINDOW, 0, 0,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              nullptr, nullptr);
    direct3D_ = Direct3DCreate8(D3D_SDK_VERSION);
    // Nothing is released on this early return; the destructor releases what was made.
    if (window_ == nullptr || direct3D_ == nullptr) return false;
    ShowWindow(window_, SW_SHOW);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = static_cast<UINT>(layout.width);
    p.BackBufferHeight = static_cast<UINT>(layout.height);
    // A windowed back buffer uses X8R8G8B8 and a full-screen one uses A8R8G8B8.
    p.BackBufferFormat = windowed ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window_;
    p.Windowed = windowed ? TRUE : FALSE;
    // The lockable back buffer is needed because finish and backBuffer both lock it.
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (FAILED(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_))) {
        std::fprintf(stderr, "no device\n");
        return false;
    }
    // Set once for stage 0, so each texture drawn larger than its size is filtered linearly.
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    for (const scene::Image& image : layout.images) {
        const std::string path = std::string(PYRELLE_RUN_DIR) + "/" + image.path;
        IDirect3DTexture8* texture = nullptr;
        // The first image that fails stops open. Textures loaded so far stay in textures_ for the
        // destructor.
        if (FAILED(D3DXCreateTextureFromFileA(device_, path.c_str(), &texture))) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            return false;
        }
        textures_.push_back(texture);
    }
    // Short-circuits: the font is not created when the sprite fails.
    return SUCCEEDED(D3DXCreateSprite(device_, &sprite_)) &&
           SUCCEEDED(D3DXCreateFont(device_, GetStockObject(DEVICE_DEFAULT_FONT), &font_));
}

DeviceCanvas::~DeviceCanvas() {
    if (font_ != nullptr) font_->Release();
    if (sprite_ != nullptr) sprite_->Release();
    for (IDirect3DTexture8* texture : textures_) texture->Release();
    if (device_ != nullptr) device_->Release();
    if (direct3D_ != nullptr) direct3D_->Release();
    if (window_ != nullptr) DestroyWindow(window_);
}

void DeviceCanvas::clear(std::uint32_t colour) {
    // Begins the scene that finish ends, so each frame must start with clear.
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 0.0f, 0);
}

void DeviceCanvas::tile(const scene::TileCall& tile) {
    device_->SetVertexShader(kTextured);
    // tile.top and tile.side are indexes into textures_ and must be below the number of layout
    // images.
    device_->SetTexture(0, textures_[tile.top]);
    drawStrip<4>(device_, tile.x, tile.y, tile.u, tile.v);
    // Only tiles with faces draw the second, six-vertex strip, using the side texture.
    if (!tile.faces) return;
    device_->SetTexture(0, textures_[tile.side]);
    drawStrip<6>(device_, tile.fx, tile.fy, tile.fu, tile.fv);
}

void DeviceCanvas::sprite(const scene::SpriteCall& sprite) {
    const D3DXVECTOR2 scale(sprite.scale, sprite.scale), at(sprite.x, sprite.y);
    // Begin and End wrap every single sprite, so each draw stands alone, with uniform scale and no
    // rotation.
    sprite_->Begin();
    sprite_->Draw(textures_[sprite.image], nullptr, &scale, nullptr, 0.0f, &at, sprite.colour);
    sprite_->End();
}

void DeviceCanvas::particle(const scene::ParticleCall& particle) {
    device_->SetVertexShader(kColoured);
    // Unbinds whatever texture an earlier tile left, so the quad is not sampled from it.
    device_->SetTexture(0, nullptr);
    const float x = particle.x, y = particle.y, s = particle.size;
    const DWORD c = particle.colour;
    // Strip order is top-left, top-right, bottom-left, bottom-right; x = 10, y = 20, size 4 covers
    // 10 to 14 across and 20 to 24 down.
    const ColouredVertex quad[4] = {{x, y, 0, 1, c, 0, 0},
                                    {x + s, y, 0, 1, c, 1, 0},
                                    {x, y + s, 0, 1, c, 0, 1},
                                    {x + s, y + s, 0, 1, c, 1, 1}};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
}

void DeviceCanvas::text(const std::string& text, int x, int y) {
    // The rectangle has no height; with DT_NOCLIP the font still draws from its top-left corner.
    RECT where{x, y, x + 100, y};
    font_->DrawTextA(text.c_str(), -1, &where, DT_NOCLIP, 0xFFFFFFFFu);
}

// The recorded drawing is carried out by a lock of the back buffer, as Present would.
void DeviceCanvas::finish() {
    device_->EndScene();
    IDirect3DSurface8* surface = nullptr;
    D3DLOCKED_RECT locked{};
    // EndScene has already run, so an unavailable back buffer only skips the lock.
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return;
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) surface->UnlockRect();
    surface->Release();
}

std::vector<std::uint32_t> DeviceCanvas::pixels(int image, int* width, int* height) {
    IDirect3DTexture8* texture = textures_[image];
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    *width = static_cast<int>(desc.Width);
    *height = static_cast<int>(desc.Height);
    std::vector<std::uint32_t> pixels(desc.Width * desc.Height);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < desc.Height; ++y) {
        std::memcpy(pixels.data() + y * desc.Width,
                    static_cast<const char*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
    }
    texture->UnlockRect(0);
    return pixels;
}

// Answers an empty vector when the back buffer cannot be had or locked, which band_test's size
// check then reports.
std::vector<std::uint32_t> DeviceCanvas::backBuffer() {
    IDirect3DSurface8* surface = nullptr;
    std::vector<std::uint32_t> pixels;
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return pixels;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(surface->GetDesc(&desc)) && SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
        pixels.resize(std::size_t{desc.Width} * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y) {
            std::memcpy(pixels.data() + y * desc.Width,
                        static_cast<const char*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
        }
        surface->UnlockRect();
    }
    surface->Release();
    return pixels;
}
