/*
 * Game's send methods, one for each message kind. Most pass the record straight to sendMessage.
 * sendClientState first hands the movement to the own controller, then sends a copy carrying this
 * machine's own figure's place, or sends nothing when there is no such figure. sendPlayerState
 * adds a target, and sendPowerupStatChange adds a last value of 1.
 */
#include "game.h"
#include "world/character.h"
#include "world/client_keyboard_controller.h"

void Game::sendRoundStart(const RoundStartMessage& message) {
    sendMessage(message);
}

void Game::sendCharacterSpawn(const CharacterSpawnMessage& message) {
    sendMessage(message);
}

void Game::sendMapVote(const MapVoteMessage& message) {
    sendMessage(message);
}

void Game::sendClientState(const ClientStateMessage& message) {
    if (ownController)
        ownController->recordMovement(message.direction, message.moving,
                                      static_cast<float>(message.sendTime));
    Character* own = getCharacter(clientInterface->getOwnPlayerIndex());
    // The own controller lives only while the own figure does; without it there is no movement
    // to report.
    if (!own) return;
    // The caller's record is const, so the position goes into a copy, and the copy keeps the
    // caller's sendTime.
    ClientStateMessage complete = message;
    complete.x = own->getPosition()->x;
    complete.y = own->getPosition()->y;
    sendMessage(complete);
}

// The described player's identifier becomes the target, narrowed to 16 bits, while the record's
// playerId keeps only its low byte.
void Game::sendPlayerState(const PlayerStateMessage& message, std::uint32_t playerId) {
    sendMessage(message, static_cast<std::uint16_t>(playerId));
}

void Game::sendThrowRequest(const ThrowRequestMessage& message) {
    sendMessage(message);
}

void Game::sendNewThrownBomb(const NewThrownBombMessage& message) {
    sendMessage(message);
}

void Game::sendThrownBombBounce(const ThrownBombBounceMessage& message) {
    sendMessage(message);
}

void Game::sendHomingBombExploded(const HomingBombExplodedMessage& message) {
    sendMessage(message);
}

void Game::sendHomingRequest(const HomingRequestMessage& message) {
    sendMessage(message);
}

void Game::sendNewHomingBomb(const NewHomingBombMessage& message) {
    sendMessage(message);
}

void Game::sendHomingPosition(const HomingPositionMessage& message) {
    sendMessage(message);
}

void Game::sendPowerupTaken(const PowerupTakenMessage& message) {
    sendMessage(message);
}

// Passes 1 as the last value, equal to statChangeLast, while sendPowerupTaken keeps the kind's own
// 0.
void Game::sendPowerupStatChange(const PowerupTakenMessage& message) {
    sendMessage(message, noPlayerId, 1);
}

void Game::sendInfection(const InfectionMessage& message) {
    sendMessage(message);
}

void Game::sendCharacterHit(const CharacterHitMessage& message) {
    sendMessage(message);
}
