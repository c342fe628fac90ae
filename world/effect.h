// A drawable that only shows and runs out, such as a particle.
#pragma once

#include "drawable.h"

class Effect : public Drawable {
public:
    // Advances the effect by dt seconds; true when it has finished and is to be deleted.
    virtual bool update(float dt) = 0;
};
