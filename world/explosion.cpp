/*
 * Sets up one tile's explosion as a fading half-second animation and keeps its own z, which getZ
 * answers in place of Entity's field, so collision tests use the height of the bomb that made it.
 */
#include "explosion.h"

#include "framework/globals.h"
#include "framework/texture_manager.h"

Explosion::Explosion(const Rect& rect, float z) : Entity(rect, 1), z(z) {
    height = 2.0f;
    animation.setScale(2.0f);
    animation.setOffset(48, 64);
    animation.setFading(true);
    animation.setFadeRate(1.0f);
    animation.setFrames(textureManager->getExplosionFrames());
    animation.setDuration(0.5f);
    animation.play();
}

void Explosion::draw(const float point[2]) {
    animation.draw(point);
}

float Explosion::getZ() {
    return z;
}

// The entity is removed in the step in which its animation stops.
bool Explosion::update(float dt) {
    animation.update(dt);
    return animation.isStopped();
}

void Explosion::setScale(float scale) {
    animation.setScale(scale);
}

void Explosion::setOffset(int x, int y) {
    animation.setOffset(x, y);
}
