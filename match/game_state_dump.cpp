// What this machine holds of the match, written as plain text for comparing machines: the map,
// the listed players, each player's wins, and each figure's life, place, invincibility, whether
// this machine's player targets it, values and virus.
#include <ostream>

#include "game.h"
#include "world/character.h"
#include "world/virus.h"

void Game::writeState(std::ostream& out) {
    out << "map " << currentMap << "\n";
    out << "players";
    for (std::uint32_t id : playerIds) out << " " << id;
    out << "\n";
    for (const auto& [id, count] : wins) out << "wins " << id << " " << count << "\n";
    for (const auto& [id, figure] : characters) {
        if (!figure) continue;
        CharacterStats stats;
        figure->getStats(stats);
        const Rect& rect = *figure->getPosition();
        out << "figure " << id << " dead " << figure->isDead() << " hp " << stats.hp << " x "
            << rect.x << " y " << rect.y << " invincible " << figure->isInvincible() << " targeted " << figure->isTargeted()
            << " speed "
            << stats.speed << " maxBombs " << stats.maxBombs << " blastSize " << stats.blastSize
            << " maxPower " << stats.maxPower << " numHoming " << stats.numHoming << " bombSize "
            << stats.bombSize << " virus "
            << (figure->getVirus() ? static_cast<int>(figure->getVirus()->getKind()) : -1) << "\n";
    }
}
