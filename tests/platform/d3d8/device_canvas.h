// The game-like scene drawn through our Direct3D device: tiles and particles as triangle strips,
// objects and panels through the D3DX sprite, the text through the D3DX font.
#pragma once

#include <cstdint>
#include <vector>

#include "game_scene.h"
#include "platform/d3d8/d3dx8.h"

class DeviceCanvas final : public scene::Canvas {
public:
    // A window and device of the layout's size, windowed or in full screen, and the layout's
    // images loaded from the run directory. False (with the reason on standard error) on failure.
    bool open(const scene::Layout& layout, bool windowed = true);
    ~DeviceCanvas() override;

    void clear(std::uint32_t colour) override;
    void tile(const scene::TileCall& tile) override;
    void sprite(const scene::SpriteCall& sprite) override;
    void particle(const scene::ParticleCall& particle) override;
    void text(const std::string& text, int x, int y) override;
    void finish() override;

    IDirect3DDevice8* device() { return device_; }
    // The loaded image's pixels, 0xAARRGGBB rows packed, and its size.
    std::vector<std::uint32_t> pixels(int image, int* width, int* height);
    // The back buffer's pixels, rows packed.
    std::vector<std::uint32_t> backBuffer();

private:
    HWND window_ = nullptr;
    IDirect3D8* direct3D_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    ID3DXFont* font_ = nullptr;
    std::vector<IDirect3DTexture8*> textures_;
};
