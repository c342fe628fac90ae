#include "game.h"

#include <algorithm>

Game* game = nullptr;

bool Game::isServerRunning() const {
    return serverInterface->isRunning();
}

void Game::shutdownNetwork() {
    clientInterface->disconnect();
    serverInterface->stop();
}

std::uint32_t Game::playerIdAt(int position) const {
    if (position < 0 || position >= playerCount()) return noPlayerId;
    return playerIds[static_cast<std::size_t>(position)];
}

std::uint32_t Game::hostPlayerId() const {
    return static_cast<std::uint16_t>(serverInterface->getHostIdBase() + 1);
}

void Game::removePlayerId(std::uint32_t playerId) {
    auto listed = std::find(playerIds.begin(), playerIds.end(), playerId);
    if (listed != playerIds.end()) playerIds.erase(listed);
}
