// The two canvases that the scene is drawn on: our Direct3D device (tiles and particles as
// triangle strips, objects and panels through the D3DX sprite, the text through the D3DX font),
// and SDL2's software renderer on a surface of the same size (tiles and particles as geometry,
// objects and panels as blended copies), with the same images.
#pragma once

#include <SDL.h>

#include <vector>

#include "d3dx8.h"
#include "game_scene.h"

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

private:
    HWND window_ = nullptr;
    IDirect3D8* direct3D_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    ID3DXFont* font_ = nullptr;
    std::vector<IDirect3DTexture8*> textures_;
};

class SdlCanvas final : public scene::Canvas {
public:
    // A software renderer on a surface of the layout's size, with the images that the device
    // canvas loaded.
    bool open(const scene::Layout& layout, DeviceCanvas& images);
    ~SdlCanvas() override;

    void clear(std::uint32_t colour) override;
    void tile(const scene::TileCall& tile) override;
    void sprite(const scene::SpriteCall& sprite) override;
    void particle(const scene::ParticleCall& particle) override;
    // SDL has no text of its own: the few glyphs of the frame-rate text are left out.
    void text(const std::string&, int, int) override {}
    void finish() override;

private:
    void geometry(int image, const float* x, const float* y, const float* u, const float* v,
                  int count);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<SDL_Point> sizes_;
};
