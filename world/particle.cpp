/*
 * Moves a particle under gravity and undoes any step that leaves the map or reaches a tile as high
 * as the particle. On such a step, the velocity components that crossed a tile edge or fell into
 * ground are reversed and scaled by bounce. The draw rectangle follows x and y only on steps that
 * stay above the ground. The map's drawing calls draw with a screen point, and draw fills the
 * positions and colour of the shared quad.
 */
#include "particle.h"

#include "framework/game_dx.h"
#include "framework/globals.h"
#include "map.h"
#include "match/game.h"

namespace {

constexpr float gravity = 15.0f;  // height units per second squared
constexpr DWORD quadVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Pre-transformed, coloured and textured vertex.
struct QuadVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 28);

// draw overwrites the positions and colour of this quad for each particle; initQuad sets its
// depth, rhw and texture coordinates once.
QuadVertex quad[4];

}  // namespace

Particle::Particle(const Vector3& position, const Vector3& velocity, float life)
    : life(life),
      position(position),
      velocity(velocity),
      drawRect{position.x, position.y, 0.0f, 0.0f} {}

void Particle::setColour(std::uint32_t argb) {
    colour = argb;
}

void Particle::setSize(float pixels) {
    size = pixels;
}

void Particle::setBounce(float factor) {
    // Stored negated, so that one scale both reverses and damps a component: a factor of 0.4 turns
    // a velocity of 5 into -2.
    bounce = -factor;
}

Rect* Particle::getPosition() {
    return &drawRect;
}

float Particle::getZ() {
    return position.z;
}

// True because draw works in render-target pixels, so the map adds the viewport origin to the
// point.
bool Particle::needsViewportOffset() {
    return true;
}

bool Particle::update(float dt) {
    Map* map = game->getMap();
    // Gravity applies first, then the velocity scaled by dt gives the step. At dt 0.1, a z
    // velocity of 3 becomes 1.5 and the particle rises 0.15.
    velocity.z -= gravity * dt;
    Vector3 step = velocity;
    step.scale(dt);
    Vector3 old = position;
    position += step;

    const float now[2] = {position.x, position.y};
    const float before[2] = {old.x, old.y};
    if (map->isPointOutside(now)) {
        // A step off the map is undone; the particle hangs there while gravity keeps pulling.
        position = old;
    } else if (map->heightAt(now) < position.z) {
        drawRect.x = position.x;
        drawRect.y = position.y;
    } else {
        // It reached the top of the tile it moved onto: reflect what took it there and stay.
        if (static_cast<int>(old.x) != static_cast<int>(position.x)) {
            velocity.scaleX(bounce);
        }
        if (static_cast<int>(old.y) != static_cast<int>(position.y)) {
            velocity.scaleY(bounce);
        }
        // The ground under the old position already reaches the particle's height, so it fell onto
        // it and z bounces.
        if (map->heightAt(before) >= position.z) {
            velocity.scaleZ(bounce);
        }
        position = old;
    }
    life -= dt;
    // True once life has run out.
    return life <= 0.0f;
}

void Particle::draw(const float point[2]) {
    const float corners[4][2] = {{point[0], point[1]},
                                 {point[0] + size, point[1]},
                                 {point[0], point[1] + size},
                                 {point[0] + size, point[1] + size}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].colour = colour;
    }
    IDirect3DDevice8* device = gameDX->getDevice();
    device->SetVertexShader(quadVertexFormat);
    device->SetTexture(0, nullptr);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
}

void Particle::initQuad(IDirect3DDevice8*) {
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        quad[i].z = 0.0f;
        quad[i].rhw = 1.0f;
        quad[i].u = uv[i][0];
        quad[i].v = uv[i][1];
    }
}

void Particle::releaseStatics() {}
