// A busy 800 x 600 frame drawn through the device: about 220 tile tops, 150 side-face strips,
// 40 sprites of 64 x 128 and 300 particle quads, as the map and its objects draw them. Beside it,
// in the same run, a plain copy of the back buffer's bytes as the reference.
//
// Runs headless on SDL's dummy video driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3dx8.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct TexturedVertex {
    float x, y, z, rhw, u, v;
};
struct ColouredVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};

IDirect3DTexture8* makeTexture(IDirect3DDevice8* device, int width, int height,
                               std::uint32_t (*texel)(int, int)) {
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &texture))) {
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.pBits) +
                                                     y * locked.Pitch);
        for (int x = 0; x < width; ++x) row[x] = texel(x, y);
    }
    texture->UnlockRect(0);
    return texture;
}

class Scene {
public:
    bool open() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "d3d8 bench";
        RegisterClassExA(&windowClass);
        window_ = CreateWindowExA(0, "d3d8 bench", "d3d8 bench", WS_OVERLAPPEDWINDOW, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        direct3D_ = Direct3DCreate8(D3D_SDK_VERSION);
        if (window_ == nullptr || direct3D_ == nullptr) return false;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = kWidth;
        p.BackBufferHeight = kHeight;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = window_;
        p.Windowed = TRUE;
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        if (FAILED(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_))) {
            return false;
        }
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        top_ = makeTexture(device_, 64, 64, [](int x, int y) {
            return 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8 | 0x40;
        });
        side_ = makeTexture(device_, 64, 64, [](int x, int y) {
            return 0xFF000000u | std::uint32_t((x ^ y) * 4) << 8 | 0x30;
        });
        // A figure: an opaque ellipse on transparent texels, with a soft rim.
        figure_ = makeTexture(device_, 64, 128, [](int x, int y) {
            const int dx = x - 32, dy = y - 64;
            const int d = dx * dx * 4 + dy * dy;
            const std::uint32_t alpha = d < 3600 ? 255 : d < 4096 ? 128 : 0;
            return alpha << 24 | 0x00C0C0C0u;
        });
        if (top_ == nullptr || side_ == nullptr || figure_ == nullptr) return false;
        if (FAILED(D3DXCreateSprite(device_, &sprite_))) return false;
        layOut();
        return true;
    }

    void close() {
        if (sprite_ != nullptr) sprite_->Release();
        for (IDirect3DTexture8* t : {top_, side_, figure_}) {
            if (t != nullptr) t->Release();
        }
        if (device_ != nullptr) device_->Release();
        if (direct3D_ != nullptr) direct3D_->Release();
        if (window_ != nullptr) DestroyWindow(window_);
    }

    void drawFrame() {
        device_->BeginScene();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF400000, 0.0f, 0);
        for (const Tile& tile : tiles_) {
            drawTile(tile);
        }
        for (const D3DXVECTOR2& at : figures_) {
            const D3DXVECTOR2 scale(1.0f, 1.0f);
            sprite_->Begin();
            sprite_->Draw(figure_, nullptr, &scale, nullptr, 0.0f, &at, 0xFFFFFFFF);
            sprite_->End();
        }
        device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device_->SetTexture(0, nullptr);
        for (const D3DXVECTOR2& at : particles_) {
            const float s = 3.0f;
            const DWORD c = 0xFFFFC040;
            const ColouredVertex quad[4] = {{at.x, at.y, 0, 1, c, 0, 0},
                                            {at.x + s, at.y, 0, 1, c, 1, 0},
                                            {at.x, at.y + s, 0, 1, c, 0, 1},
                                            {at.x + s, at.y + s, 0, 1, c, 1, 1}};
            device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
        }
        device_->EndScene();
    }

    IDirect3DDevice8* device() { return device_; }

private:
    struct Tile {
        float cx, cy;
        int height;
        bool faces;
    };

    // Screen rows half a tile apart, as the map walk visits them; heights 0 to 3.
    void layOut() {
        int withFaces = 0;
        for (int row = 0; tiles_.size() < 220; ++row) {
            for (int column = 0; column < 9 && tiles_.size() < 220; ++column) {
                const int height = (row * 7 + column * 3) % 4;
                const bool faces = height > 0 && withFaces < 150;
                withFaces += faces;
                tiles_.push_back({float(column * 128 - (row % 2) * 64), float(row * 32 - 16),
                                  height, faces});
            }
        }
        // Figures stand between pixels, as the map's projection places them.
        for (int i = 0; i < 40; ++i) {
            figures_.emplace_back(float((i * 97) % 736) + 0.37f, float((i * 53) % 472) + 0.61f);
        }
        for (int i = 0; i < 300; ++i) {
            particles_.emplace_back(float((i * 131) % 797), float((i * 71) % 597));
        }
    }

    void drawTile(const Tile& tile) {
        const float cx = tile.cx, cy = tile.cy, h = 16.0f * tile.height;
        device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
        const TexturedVertex top[4] = {{cx - 64, cy - h, 0, 1, 0, 1},
                                       {cx, cy - h - 32, 0, 1, 0, 0},
                                       {cx, cy - h + 32, 0, 1, 1, 1},
                                       {cx + 64, cy - h, 0, 1, 1, 0}};
        device_->SetTexture(0, top_);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, top, sizeof(TexturedVertex));
        if (!tile.faces) return;
        const float t = 1.0f - tile.height * 0.25f;
        const TexturedVertex faces[6] = {{cx - 64, cy, 0, 1, 0, 1},     {cx - 64, cy - h, 0, 1, 0, t},
                                         {cx, cy + 32, 0, 1, 1, 1},     {cx, cy - h + 32, 0, 1, 1, t},
                                         {cx + 64, cy, 0, 1, 2, 1},     {cx + 64, cy - h, 0, 1, 2, t}};
        device_->SetTexture(0, side_);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 4, faces, sizeof(TexturedVertex));
    }

    HWND window_ = nullptr;
    IDirect3D8* direct3D_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    IDirect3DTexture8* top_ = nullptr;
    IDirect3DTexture8* side_ = nullptr;
    IDirect3DTexture8* figure_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    std::vector<Tile> tiles_;
    std::vector<D3DXVECTOR2> figures_;
    std::vector<D3DXVECTOR2> particles_;
};

void BM_BusyFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("no device");
        scene.close();
        return;
    }
    for (auto _ : state) {
        scene.drawFrame();
        benchmark::ClobberMemory();
    }
    scene.close();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The reference: copying the 800 x 600 back buffer once.
void BM_BackBufferCopy(benchmark::State& state) {
    std::vector<std::uint32_t> from(kWidth * kHeight, 0xFF400000u), to(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
