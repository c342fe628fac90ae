/*
 * Sets up bomb tests on top of the figures fixture. playOn writes a map file and loads it into the
 * match. The explosion and bomb queries scan the match's entity list by dynamic type. step
 * advances the match by fixed steps of stepSeconds, and joinHost switches the client connection
 * flag.
 */
#include "bombs_fixture.h"

#include <fstream>

#include "height_map.h"
#include "world/explosion.h"

void BombsFixture::playOn(const std::vector<std::string>& heights, std::pair<int, int> firstSpawn,
                          std::pair<int, int> secondSpawn) {
    // The figures fixture's work folder is the current directory; map 9 is free there.
    std::ofstream("maps/map9.map") << mapText(heights, {firstSpawn, secondSpawn});
    // The round only goes on when loadMap answers false; otherwise the test stops here.
    ASSERT_FALSE(game->loadMap(9));
    newParticles();
}

std::vector<ExplosionAt> BombsFixture::explosions() {
    std::vector<ExplosionAt> found;
    for (const auto& entity : game->getEntities()) {
        if (auto* explosion = dynamic_cast<Explosion*>(entity.get())) {
            // Positions are truncated to tile indices, so an explosion at x 6.7 is reported in
            // column 6.
            found.push_back({static_cast<int>(explosion->getPosition()->x),
                             static_cast<int>(explosion->getPosition()->y), explosion->getZ()});
        }
    }
    return found;
}

int BombsFixture::bombsInPlay() {
    int count = 0;
    for (const auto& entity : game->getEntities()) {
        if (dynamic_cast<Bomb*>(entity.get()) != nullptr) ++count;
    }
    return count;
}

void BombsFixture::step(int count) {
    for (int i = 0; i < count; ++i) game->update(stepSeconds);
}

void BombsFixture::joinHost(bool joined) {
    network->client.connected = joined;
}
