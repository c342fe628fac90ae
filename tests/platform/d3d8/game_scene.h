// A frame like the game's, drawn from the game's own images: the map view with tile tops and side
// faces, figures with their faces, bombs on their feet, explosions, particles, the status panels
// and the frame-rate text. The scene is a list of draw calls laid out once for a back-buffer size;
// a Canvas carries them out, through our Direct3D device or through another renderer, so that both
// draw the same work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene {

// An image of the game's data, by its path below the run directory.
struct Image {
    std::string path;
};

// A tile: its top as a strip of four vertices, and, where it stands higher than the tile in
// front, its two side faces as a strip of six. Positions in pixels, texture coordinates as the
// game gives them (u 0 to 2 along the faces, v from 1 - height / 4 to 1).
struct TileCall {
    int top;  // image indexes
    int side;
    float x[4], y[4], u[4], v[4];
    bool faces;
    float fx[6], fy[6], fu[6], fv[6];
};

struct SpriteCall {
    int image;
    float x, y;
    float scale;
    std::uint32_t colour;
};

struct ParticleCall {
    float x, y, size;
    std::uint32_t colour;
};

struct Layout {
    int width, height;
    std::vector<Image> images;
    std::vector<TileCall> tiles;
    std::vector<SpriteCall> sprites;  // figures, bombs, explosions, in drawing order
    std::vector<ParticleCall> particles;
    std::vector<SpriteCall> panels;
    std::string text;
};

// The busy game frame at a back-buffer size (the game's own is 800 x 600): 16 figures with faces,
// 100 bombs on their feet, 12 explosions, 300 particles, 16 status panels of three images each.
Layout gameFrame(int width, int height);
// Only sprites: count figures of 64 x 128 spread over the frame, between pixels.
Layout spriteField(int width, int height, int count);

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void clear(std::uint32_t colour) = 0;
    virtual void tile(const TileCall& tile) = 0;
    virtual void sprite(const SpriteCall& sprite) = 0;
    virtual void particle(const ParticleCall& particle) = 0;
    virtual void text(const std::string& text, int x, int y) = 0;
    virtual void finish() = 0;
};

void draw(const Layout& layout, Canvas& canvas);

}  // namespace scene
