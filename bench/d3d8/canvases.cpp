/*
 * Implements the two scene::Canvas back ends. DeviceCanvas opens a Win32 window and a Direct3D 8
 * device and loads each layout image from the run directory as a texture; clear begins the scene
 * and finish ends it, so every frame is bracketed by them. SdlCanvas is opened after a
 * DeviceCanvas, copying that canvas's loaded pixels into SDL textures, and draws through SDL's
 * software renderer into an offscreen surface. Both keep textures in layout image order, so the
 * image numbers in tile and sprite calls index them directly.
 */
#include "canvases.h"

#include <cstdio>
#include <cstring>

namespace {

// Pre-transformed vertices: x and y in screen pixels, rhw 1, matching kTextured's field order.
struct TexturedVertex {
    float x, y, z, rhw, u, v;
};

// Field order must match kColoured: position, diffuse colour, then texture coordinates.
struct ColouredVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};

constexpr DWORD kTextured = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD kColoured = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// N vertices give N - 2 triangles: 4 for a top quad, 6 for two side faces sharing an edge.
template <int N>
void drawStrip(IDirect3DDevice8* device, const float* x, const float* y, const float* u,
               const float* v) {
    TexturedVertex strip[N];
    for (int i = 0; i < N; ++i) strip[i] = {x[i], y[i], 0.0f, 1.0f, u[i], v[i]};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, N - 2, strip, sizeof(TexturedVertex));
}

SDL_Color sdlColour(std::uint32_t argb) {
    // Unpacks 0xAARRGGBB, e.g. 0x80FF2010 gives r 0xFF, g 0x20, b 0x10, a 0x80.
    return SDL_Color{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

}  // namespace

bool DeviceCanvas::open(const scene::Layout& layout, bool windowed) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "d3d8 bench";
    RegisterClassExA(&windowClass);
    // AdjustWindowRect grows the rectangle so that the client area, not the outer frame, matches
    // the layout size.
    RECT frame{0, 0, layout.width, layout.height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowExA(0, "d3d8 bench", "d3d8 bench", WS_OVERLAPPEDWINDOW, 0, 0,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              nullptr, nullptr);
    direct3D_ = Direct3DCreate8(D3D_SDK_VERSION);
    // An early return leaves some members null; the destructor releases only those set.
    if (window_ == nullptr || direct3D_ == nullptr) return false;
    ShowWindow(window_, SW_SHOW);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = static_cast<UINT>(layout.width);
    p.BackBufferHeight = static_cast<UINT>(layout.height);
    p.BackBufferFormat = windowed ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window_;
    p.Windowed = windowed ? TRUE : FALSE;
    // Lets the back buffer be locked for reading its pixels.
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (FAILED(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_))) {
        std::fprintf(stderr, "no device\n");
        return false;
    }
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    for (const scene::Image& image : layout.images) {
        // Each texture's position in textures_ equals its index in layout.images.
        const std::string path = std::string(PYRELLE_RUN_DIR) + "/" + image.path;
        IDirect3DTexture8* texture = nullptr;
        // Textures loaded before a failure stay in textures_ and are released by the destructor.
        if (FAILED(D3DXCreateTextureFromFileA(device_, path.c_str(), &texture))) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            return false;
        }
        textures_.push_back(texture);
    }
    return SUCCEEDED(D3DXCreateSprite(device_, &sprite_)) &&
           SUCCEEDED(D3DXCreateFont(device_, GetStockObject(DEVICE_DEFAULT_FONT), &font_));
}

DeviceCanvas::~DeviceCanvas() {
    // Released dependants first: font, sprite and textures before the device, the device before
    // the Direct3D object, and the window last.
    if (font_ != nullptr) font_->Release();
    if (sprite_ != nullptr) sprite_->Release();
    for (IDirect3DTexture8* texture : textures_) texture->Release();
    if (device_ != nullptr) device_->Release();
    if (direct3D_ != nullptr) direct3D_->Release();
    if (window_ != nullptr) DestroyWindow(window_);
}

void DeviceCanvas::clear(std::uint32_t colour) {
    // Begins the scene here, so clear must come first in every frame, with finish last.
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 0.0f, 0);
}

void DeviceCanvas::tile(const scene::TileCall& tile) {
    device_->SetVertexShader(kTextured);
    device_->SetTexture(0, textures_[tile.top]);
    drawStrip<4>(device_, tile.x, tile.y, tile.u, tile.v);
    // Side faces are optional; when drawn, one 6-vertex strip covers both.
    if (!tile.faces) return;
    device_->SetTexture(0, textures_[tile.side]);
    drawStrip<6>(device_, tile.fx, tile.fy, tile.fu, tile.fv);
}

void DeviceCanvas::sprite(const scene::SpriteCall& sprite) {
    const D3DXVECTOR2 scale(sprite.scale, sprite.scale), at(sprite.x, sprite.y);
    // Begin and End wrap each sprite separately.
    sprite_->Begin();
    sprite_->Draw(textures_[sprite.image], nullptr, &scale, nullptr, 0.0f, &at, sprite.colour);
    sprite_->End();
}

void DeviceCanvas::particle(const scene::ParticleCall& particle) {
    device_->SetVertexShader(kColoured);
    // Texture off, so the quad shows only the diffuse colour.
    device_->SetTexture(0, nullptr);
    // The quad spans (x, y) to (x + s, y + s).
    const float x = particle.x, y = particle.y, s = particle.size;
    const DWORD c = particle.colour;
    const ColouredVertex quad[4] = {{x, y, 0, 1, c, 0, 0},
                                    {x + s, y, 0, 1, c, 1, 0},
                                    {x, y + s, 0, 1, c, 0, 1},
                                    {x + s, y + s, 0, 1, c, 1, 1}};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
}

void DeviceCanvas::text(const std::string& text, int x, int y) {
    // A zero-height rectangle with DT_NOCLIP draws the text unclipped from (x, y), in opaque
    // white.
    RECT where{x, y, x + 100, y};
    font_->DrawTextA(text.c_str(), -1, &where, DT_NOCLIP, 0xFFFFFFFFu);
}

void DeviceCanvas::finish() {
    device_->EndScene();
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
        // Copied row by row because the locked pitch can exceed width × 4; the rows come out
        // packed.
        std::memcpy(pixels.data() + y * desc.Width,
                    static_cast<const char*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
    }
    texture->UnlockRect(0);
    return pixels;
}

bool SdlCanvas::open(const scene::Layout& layout, DeviceCanvas& images) {
    // Same ARGB8888 layout as the pixels from DeviceCanvas and the colours unpacked by sdlColour.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) return false;
    for (int i = 0; i < int(layout.images.size()); ++i) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = images.pixels(i, &width, &height);
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture == nullptr) return false;
        // Pitch is width × 4 because the pixels are packed.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        textures_.push_back(texture);
        // sizes_ stays parallel to textures_ for sprite scaling.
        sizes_.push_back(SDL_Point{width, height});
    }
    return true;
}

SdlCanvas::~SdlCanvas() {
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SdlCanvas::clear(std::uint32_t colour) {
    const SDL_Color c = sdlColour(colour);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// A strip of count vertices as triangles; opaque, as the device draws tiles.
void SdlCanvas::geometry(int image, const float* x, const float* y, const float* u,
                         const float* v, int count) {
    // Room for six vertices and four triangles.
    SDL_Vertex vertices[6];
    for (int i = 0; i < count; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{x[i], y[i]}, SDL_Color{255, 255, 255, 255},
                                 SDL_FPoint{u[i], v[i]}};
    }
    int indices[12];
    // Strip to triangle list: four vertices give (0, 1, 2) and (1, 2, 3).
    for (int i = 0; i + 2 < count; ++i) {
        indices[i * 3] = i;
        indices[i * 3 + 1] = i + 1;
        indices[i * 3 + 2] = i + 2;
    }
    // No blending, so tiles are opaque.
    SDL_SetTextureBlendMode(textures_[image], SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, textures_[image], vertices, count, indices, (count - 2) * 3);
}

void SdlCanvas::tile(const scene::TileCall& tile) {
    geometry(tile.top, tile.x, tile.y, tile.u, tile.v, 4);
    if (!tile.faces) return;
    // SDL takes texture coordinates within 0 to 1 only: the faces as two quads of one image each.
    const float u[4] = {0, 0, 1, 1};
    // Vertices 0 to 3 and 2 to 5 of the face strip each become a quad; u runs 0 to 1 on each, in
    // place of the device's fu.
    geometry(tile.side, tile.fx, tile.fy, u, tile.fv, 4);
    geometry(tile.side, tile.fx + 2, tile.fy + 2, u, tile.fv + 2, 4);
}

void SdlCanvas::sprite(const scene::SpriteCall& sprite) {
    SDL_Texture* texture = textures_[sprite.image];
    const SDL_Color c = sdlColour(sprite.colour);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_Point size = sizes_[sprite.image];
    // The image's own size times scale, with its top-left corner at x, y.
    const SDL_FRect where{sprite.x, sprite.y, size.x * sprite.scale, size.y * sprite.scale};
    SDL_RenderCopyF(renderer_, texture, nullptr, &where);
}

void SdlCanvas::particle(const scene::ParticleCall& particle) {
    const SDL_Color c = sdlColour(particle.colour);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect where{particle.x, particle.y, particle.size, particle.size};
    SDL_RenderFillRectF(renderer_, &where);
}

void SdlCanvas::finish() {
    // Pushes the queued draw commands onto the surface, so the drawing lands inside the frame.
    SDL_RenderFlush(renderer_);
}
