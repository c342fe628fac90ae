// A local match (figures fixture) on a hand-made map of the test's choosing, with what the bomb
// tests look at: the explosions in the match's entity list, the particles added, and fixed steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/globals.h"
#include "tests/world/figures/figures_fixture.h"
#include "world/bomb.h"

// One explosion in the entity list: its tile and its base height.
struct ExplosionAt {
    int column;
    int row;
    float z;
    bool operator==(const ExplosionAt&) const = default;
};

class BombsFixture : public FiguresFixture {
protected:
    // Starts a round on the heights (see height_map.h) with the two figures spawned on the given
    // tiles (column, row).
    void playOn(const std::vector<std::string>& heights, std::pair<int, int> firstSpawn,
                std::pair<int, int> secondSpawn);
    // The explosions of the entity list, in list order.
    std::vector<ExplosionAt> explosions();
    // The bombs in the match's entity list.
    int bombsInPlay();
    // Fixed steps of the match.
    void step(int count = 1);
    // Makes this machine a joining machine connected to its host, or the host again.
    void joinHost(bool joined);
    Character* figure(int player) { return game->getCharacter(player); }
};

// A bare bomb at a chosen height, as no subclass builds it: for the fuse and the spread.
class TestBomb : public Bomb {
public:
    TestBomb(const Rect& rect, float blastSize, float fuse, float elevation, std::uint8_t mode = 0)
        : Bomb(rect, 0, blastSize, fuse) {
        height = 1.0f;
        this->elevation = elevation;
        networkMode = mode;
    }
};
