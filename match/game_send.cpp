#include "game.h"
#include "game_message_sending.h"
#include "world/character.h"
#include "world/client_keyboard_controller.h"

void Game::sendRoundStart(const RoundStartMessage& message) {
    sendFromHost(message);
}

void Game::sendCharacterSpawn(const CharacterSpawnMessage& message) {
    sendFromHost(message);
}

void Game::sendMapVote(const MapVoteMessage& message) {
    sendToHost(message);
}

void Game::sendClientState(const ClientStateMessage& message) {
    if (ownController)
        ownController->recordMovement(message.direction, message.moving,
                                      static_cast<float>(message.sendTime));
    Character* own = getCharacter(clientInterface->getOwnPlayerIndex());
    // The own controller lives only while the own figure does; without it there is no movement
    // to report.
    if (!own) return;
    ClientStateMessage complete = message;
    complete.x = own->getPosition()->x;
    complete.y = own->getPosition()->y;
    sendToHost(complete);
}

void Game::sendPlayerState(const PlayerStateMessage& message, std::uint32_t playerId) {
    sendFromHost(message, static_cast<std::uint16_t>(playerId));
}

void Game::sendThrowRequest(const ThrowRequestMessage& message) {
    sendToHost(message);
}

void Game::sendNewThrownBomb(const NewThrownBombMessage& message) {
    sendFromHost(message);
}

void Game::sendThrownBombBounce(const ThrownBombBounceMessage& message) {
    sendFromHost(message);
}

void Game::sendHomingBombExploded(const HomingBombExplodedMessage& message) {
    sendFromHost(message);
}

void Game::sendHomingRequest(const HomingRequestMessage& message) {
    sendToHost(message);
}

void Game::sendNewHomingBomb(const NewHomingBombMessage& message) {
    sendFromHost(message);
}

void Game::sendHomingPosition(const HomingPositionMessage& message) {
    sendFromHost(message);
}

void Game::sendPowerupTaken(const PowerupTakenMessage& message) {
    sendFromHost(message);
}

void Game::sendInfection(const InfectionMessage& message) {
    sendFromHost(message);
}

void Game::sendCharacterHit(const CharacterHitMessage& message) {
    sendFromHost(message);
}
