/*
 * Builds a figure's bombs on the host and announces each one to the joining machines. Each
 * function fills a message from the figure's stats and position and builds the bomb. It copies the
 * bomb's id into the message as its network id and sends the message. It then registers the bomb
 * under that id, adds it to the match and updates the figure's bomb count.
 */
#include "announced_throw.h"

#include <cmath>

#include "character.h"
#include "homing_bomb.h"
#include "match/game.h"
#include "match/game_messages.h"
#include "thrown_bomb.h"

void throwAnnouncedBomb(Character* thrower) {
    CharacterStats stats;
    thrower->getStats(stats);
    // The stats are read here only for the blast size; the overload reads them again for the rest.
    throwAnnouncedBomb(thrower, thrower->getThrowPower(), stats.blastSize);
}

void throwAnnouncedBomb(Character* thrower, float power, float blastSize) {
    CharacterStats stats;
    thrower->getStats(stats);
    const Rect& rect = *thrower->getPosition();
    NewThrownBombMessage message;
    message.ownerId = static_cast<std::uint8_t>(thrower->getColour());
    message.power = power;
    message.x = rect.x;
    message.y = rect.y;
    message.direction = static_cast<std::uint8_t>(thrower->getDirection());
    message.bombSize = static_cast<std::uint8_t>(stats.bombSize);
    // The announcement carries the stats' blast size cut to a byte, while the bomb itself takes
    // the blastSize argument.
    message.blastSize = truncatedByte(stats.blastSize);
    auto* bomb = new ThrownBomb(rect, thrower->getDirection(), blastSize, stats.detonationDelay,
                                power, message.bombSize, thrower);
    message.networkId = bomb->getId();
    game->sendNewThrownBomb(message);
    game->registerNetworkObject(bomb, message.networkId);
    game->addEntity(bomb);
    thrower->addActiveBomb();
}

void launchAnnouncedHomingBomb(Character* owner, Character* target, std::uint8_t targetId) {
    CharacterStats stats;
    owner->getStats(stats);
    if (stats.numHoming == 0) {
        return;
    }
    // The owner's rectangle, keeping its size, moved so that its centre lies in the middle of the
    // tile under its corner: the bomb starts on a tile's centre, where its route begins.
    Rect start = *owner->getPosition();
    // For example, a corner at (2.7, 4.2) gets the centre (2.5, 4.5).
    start.setCenter({std::floor(start.x) + 0.5f, std::floor(start.y) + 0.5f});
    NewHomingBombMessage message;
    message.x = start.x;
    message.y = start.y;
    message.direction = static_cast<std::uint8_t>(owner->getDirection());
    message.blastSize = truncatedByte(stats.blastSize);
    message.fuse = stats.detonationDelay;
    message.speed = stats.homingSpeed;
    message.targetId = targetId;
    message.ownerId = static_cast<std::uint8_t>(owner->getColour());
    // The bomb takes the blast size already cut to a byte from the message, the same value the
    // joining machines receive.
    auto* bomb = new HomingBomb(start, owner->getDirection(), message.blastSize,
                                stats.detonationDelay, stats.homingSpeed, target);
    message.networkId = bomb->getId();
    game->sendNewHomingBomb(message);
    game->registerNetworkObject(bomb, message.networkId);
    game->addEntity(bomb);
    owner->consumeHomingBomb();
}
