// What reaches each sprite that D3DXCreateSprite makes, for tests of the sprites' users. A test
// program that links test_counting_sprite has the link hand every caller of D3DXCreateSprite the
// real sprite behind a counting one.
#pragma once

#include <memory>
#include <string>
#include <vector>

// What reached one sprite: the device-reset calls in order ("lost", "reset", and "released" when
// its last reference went), and the number of its draws.
struct SpriteRecord {
    std::vector<std::string> calls;
    long draws = 0;
};

// A record for every sprite made, in the order made; a test may clear the list.
extern std::vector<std::shared_ptr<SpriteRecord>> spritesMade;

// The draws of every sprite in the list.
long spriteDraws();
