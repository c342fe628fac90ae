// The game-like scene drawn by SDL2's software renderer on a surface of the same size: tiles and
// particles as geometry, objects and panels as blended copies, with the images that the device
// loaded.
#pragma once

#include <SDL.h>

#include <vector>

#include "tests/platform/d3d8/device_canvas.h"
#include "tests/platform/d3d8/game_scene.h"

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
