// The host's broadcast: the state of every listed player's figure on one period and the position
// of every homing bomb on another, which keep the joining machines' dead reckoning in line; and
// the settling of the players' map votes.
#include "game.h"
#include "game_messages.h"
#include "world/character.h"
#include "world/homing_bomb.h"
#include "world/movement_state_controller.h"

namespace {

// The states go out in the first pass at or after this time, the homing positions in the first
// pass after that one; the rest of the time is dropped.
constexpr float statePeriodSeconds = 0.16f;
constexpr float homingPeriodSeconds = 0.5f;

}  // namespace

void Game::sendFigureState(std::uint32_t id, std::uint32_t skippedPlayer) {
    const auto key = static_cast<std::int32_t>(id);
    Character* figure = getCharacter(key);
    auto* controller = dynamic_cast<MovementStateController*>(controllersById[key]);
    if (!figure || !controller) return;
    PlayerStateMessage message;
    message.playerId = static_cast<std::uint8_t>(id);
    message.x = figure->getPosition()->x;
    message.y = figure->getPosition()->y;
    message.direction = controller->getDirection();
    // A figure whose life is over stands, whatever its controller last held: one that died
    // walking keeps its walking state (its controller no longer runs), and the joining machines
    // would walk their copy on by each report's delay.
    message.moving = figure->isAlive() ? controller->isMoving() : 0;
    sendPlayerState(message, skippedPlayer);
}

void Game::sendServerUpdates(float frameSeconds) {
    stateSendTimer += frameSeconds;
    homingSendTimer += frameSeconds;

    if (stateSendTimer >= statePeriodSeconds) {
        for (std::uint32_t id : playerIds) {
            Character* figure = getCharacter(static_cast<std::int32_t>(id));
            // Every joining machine but the described player's own, which walks its figure
            // itself; once the figure has died, that machine too, which may have walked it on
            // until it learnt of the death: every machine holds it where the host's hit found it.
            if (figure) sendFigureState(id, figure->isAlive() ? id : noPlayerId);
        }
        stateSendTimer = 0.0f;
    }

    if (homingSendTimer > homingPeriodSeconds) {
        for (const auto& [networkId, bomb] : networkObjects) {
            auto* homing = dynamic_cast<HomingBomb*>(bomb);
            if (!homing) continue;
            HomingPositionMessage message;
            message.networkId = homing->getId();
            message.x = homing->getPosition()->x;
            message.y = homing->getPosition()->y;
            sendHomingPosition(message);
        }
        homingSendTimer = 0.0f;
    }

    // Every listed player agrees on a map other than the current one (a player without a vote
    // counts as voting for map 0). The host's own vote is set only by map loads, so on the host
    // the joining machines alone never switch the map.
    if (playerIds.size() < 2) return;
    auto voteOf = [&](std::size_t position) {
        return votes[static_cast<std::int32_t>(playerIds[position])];
    };
    bool agreed = voteOf(0) != currentMap;
    for (std::size_t i = 0; agreed && i + 1 < playerIds.size(); ++i)
        agreed = voteOf(i) == voteOf(i + 1);
    if (!agreed) return;
    reloadRequested = true;
    currentMap = voteOf(0);
}
