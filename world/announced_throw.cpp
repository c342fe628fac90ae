#include "announced_throw.h"

#include "character.h"
#include "game.h"
#include "game_messages.h"
#include "thrown_bomb.h"

void throwAnnouncedBomb(Character* thrower) {
    CharacterStats stats;
    thrower->getStats(stats);
    const Rect& rect = *thrower->getPosition();
    NewThrownBombMessage message;
    message.ownerId = static_cast<std::uint8_t>(thrower->getColour());
    message.power = thrower->getThrowPower();
    message.x = rect.x;
    message.y = rect.y;
    message.direction = static_cast<std::uint8_t>(thrower->getDirection());
    message.bombSize = static_cast<std::uint8_t>(stats.bombSize);
    message.blastSize = truncatedByte(stats.blastSize);
    auto* bomb = new ThrownBomb(rect, thrower->getDirection(), stats.blastSize,
                                stats.detonationDelay, message.power, message.bombSize, thrower);
    message.networkId = bomb->getId();
    game->sendNewThrownBomb(message);
    game->registerNetworkObject(bomb, message.networkId);
    game->addEntity(bomb);
    thrower->addActiveBomb();
}
