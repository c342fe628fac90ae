/*
 * Draws scene calls with SDL's software renderer onto an ARGB surface of the layout's size. `open`
 * must succeed before any drawing, since every draw uses `renderer_`. It copies each image out of
 * the `DeviceCanvas` into a static texture, and `sizes_` holds each size at the same index. Tiles
 * go through `geometry` unblended, sprites are scaled blended copies tinted by their colour, and
 * particles are filled rectangles.
 */
#include "sdl_canvas.h"

namespace {

SDL_Color sdlColour(std::uint32_t argb) {
    // Splits 0xAARRGGBB by shifts that keep the low byte, so 0x80FF2010 gives r 0xFF, g 0x20, b
    // 0x10, a 0x80.
    return SDL_Color{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

}  // namespace

bool SdlCanvas::open(const scene::Layout& layout, DeviceCanvas& images) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) return false;
    // Texture i stands for image i, so `tile.top`, `tile.side` and `sprite.image` index
    // `textures_` and `sizes_` directly.
    for (int i = 0; i < int(layout.images.size()); ++i) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = images.pixels(i, &width, &height);
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        // Textures already made stay in `textures_` and are destroyed by the destructor.
        if (texture == nullptr) return false;
        // The pitch is 4 bytes per ARGB8888 pixel.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        textures_.push_back(texture);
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
void SdlCanvas::geometry(int image, const float* x, const float* y, const float* u, const float* v,
                         int count) {
    // `count` must be 3 to 6 to fit these arrays. A strip of 4 gives triangles (0,1,2) and
    // (1,2,3), which is 6 indices.
    SDL_Vertex vertices[6];
    for (int i = 0; i < count; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{x[i], y[i]}, SDL_Color{255, 255, 255, 255},
                                 SDL_FPoint{u[i], v[i]}};
    }
    int indices[12];
    for (int i = 0; i + 2 < count; ++i) {
        indices[i * 3] = i;
        indices[i * 3 + 1] = i + 1;
        indices[i * 3 + 2] = i + 2;
    }
    // Sets the texture unblended on every call, because `sprite` may have left it set to blend.
    SDL_SetTextureBlendMode(textures_[image], SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, textures_[image], vertices, count, indices, (count - 2) * 3);
}

void SdlCanvas::tile(const scene::TileCall& tile) {
    geometry(tile.top, tile.x, tile.y, tile.u, tile.v, 4);
    if (!tile.faces) return;
    // SDL takes texture coordinates within 0 to 1 only: the faces as two quads of one image each.
    const float u[4] = {0, 0, 1, 1};
    geometry(tile.side, tile.fx, tile.fy, u, tile.fv, 4);
    // The face arrays hold 6 points. The second quad takes points 2 to 5, so it shares the first
    // quad's last edge.
    geometry(tile.side, tile.fx + 2, tile.fy + 2, u, tile.fv + 2, 4);
}

void SdlCanvas::sprite(const scene::SpriteCall& sprite) {
    SDL_Texture* texture = textures_[sprite.image];
    const SDL_Color c = sdlColour(sprite.colour);
    // Set again on every call, because `geometry` may have turned blending off on this texture.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_Point size = sizes_[sprite.image];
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
    // Makes SDL run its queued draw commands on the surface before the frame counts as done.
    SDL_RenderFlush(renderer_);
}
