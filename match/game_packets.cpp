// What the match does with every packet that the library hands over: its events about
// connections, and the game messages, each handed to the handler of its kind.
#include "framework/tez_exception.h"
#include "game.h"
#include "world/character.h"

void Game::onGamePacket(const ReceivedPacket* packet, std::uint8_t id) {
    // Every packet that is no library event is a sign of life of the host.
    silenceTime = 0.0f;
    dispatchGameMessage(*this, packet, id);
}

void Game::onConnectionAccepted(const ReceivedPacket*) {
    tryingToConnect = false;
}

void Game::onServerFull(const ReceivedPacket*) {
    throw TezException("The server you are connecting to is full");
}

void Game::onKicked(const ReceivedPacket*) {
    throw TezException("You have been kicked by the server");
}

void Game::onPlayerDisconnected(const ReceivedPacket* packet) {
    const std::uint16_t sender = packet->sender;
    removePlayerId(sender);
    Character* figure = getCharacter(sender);
    if (!figure) return;
    figure->kill();
    sendMessage(PlayerLeftMessage{.playerId = static_cast<std::uint8_t>(sender)});
}

void Game::onConnectionLost(const ReceivedPacket* packet) {
    onPlayerDisconnected(packet);
    if (!isServerRunning()) throw TezException("The connection has been lost");
}

// The library never sends the events 10 and 12; they are taken and ignored.
void Game::onEvent10(const ReceivedPacket*) {}
void Game::onEvent12(const ReceivedPacket*) {}
