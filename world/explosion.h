// One tile's part of an explosion: it covers the tile from the height of the bomb that made it to
// 2.0 above for 0.5 s, setting off the bombs and hitting the figures that it touches.
#pragma once

#include "entity.h"

class Explosion : public Entity {
public:
    Explosion(const Rect& rect, float z);

    void draw(const float point[2]) override;
    float getZ() override;
    // True once its animation has played through.
    bool update(float dt) override;
    virtual void setScale(float scale);
    virtual void setOffset(int x, int y);

private:
    float z;
};
