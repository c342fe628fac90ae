// A small coloured square that flies under gravity over the map, bounces off the sides of higher
// tiles and off the ground, and disappears when its life has run out. All particles draw through
// one shared quad of pre-transformed vertices, filled anew for each particle.
#pragma once

#include <cstdint>

#include "effect.h"
#include "platform/d3d8/d3d8.h"
#include "rect.h"
#include "vector3.h"

class Particle : public Effect {
public:
    // position: x, y in tile units, z in height units, inside the map; velocity per second.
    Particle(const Vector3& position, const Vector3& velocity, float life);

    void setColour(std::uint32_t argb);
    void setSize(float pixels);
    // The share of a velocity component that a bounce keeps, reversed: pass a positive factor.
    void setBounce(float factor);

    // The untextured square with its top-left corner at the point (render-target pixels).
    void draw(const float point[2]) override;
    // A rectangle of the map position with no extent.
    Rect* getPosition() override;
    float getZ() override;
    bool needsViewportOffset() override;
    bool update(float dt) override;

    // The constant parts of the shared quad, once at start-up.
    static void initQuad(IDirect3DDevice8* device);
    // Tear-down's counterpart of initQuad: the shared quad is plain memory, so nothing is held.
    static void releaseStatics();

private:
    float life;
    Vector3 position;
    Vector3 velocity;
    Rect drawRect;
    std::uint32_t colour = 0xFFFFFFFF;
    float size = 3.0f;
    float bounce = -0.4f;
};
