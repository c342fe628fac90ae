#include "game.h"

#include <algorithm>
#include <string>

#include "framework/config_file.h"
#include "framework/globals.h"
#include "framework/tez_exception.h"
#include "framework/trace_streams.h"
#include "platform/dinput8/dinput8.h"
#include "world/character.h"
#include "world/controller.h"
#include "world/effect.h"
#include "world/entity.h"
#include "world/game_logic.h"
#include "world/map.h"

Game* game = nullptr;

namespace {

// The joining program's local port: the low byte of "clientNum" plus 3, within 8 bits and read as
// a signed byte, added to 45237; for "clientNum" 0 to 124 this is clientPortBase + "clientNum".
std::uint16_t localPortOf(int clientNum) {
    const auto shifted = static_cast<std::int8_t>(static_cast<std::uint8_t>(clientNum + 3));
    return static_cast<std::uint16_t>(clientPortBase - 3 + shifted);
}

// Deletes the objects of a list from its front. The list is first taken out of the match, so
// that a destructor that looks at the match finds the list already empty.
template <typename List>
void deleteFromFront(List& list) {
    List doomed;
    doomed.swap(list);
    while (!doomed.empty()) doomed.pop_front();
}

}  // namespace

Game::Game(ProgramRole role)
    : keyCodes{DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_LSHIFT, DIK_H, DIK_TAB} {
    // The three role keys of the section are not read: the program's role fixes the flags.
    int clientNum = 1;
    std::string connectIP = "127.0.0.1";
    config->getNumber("Network", "clientNum", clientNum, 1, NumberRange::any());
    config->get("Network", "connectIP", connectIP, "127.0.0.1");

    localGame = role == ProgramRole::Local;
    isServerNotClient = role == ProgramRole::Server;
    isNonDedicatedServer = true;

    switch (role) {
        case ProgramRole::Server:
            serverInterface->start(16, 0, 1, serverPort);
            serverInterface->postStart();
            if (!serverInterface->isRunning())
                throw TezException("The server did not start properly");
            inGame = true;
            playerIds.push_back(hostPlayerId());
            break;
        case ProgramRole::Client:
            tryingToConnect = true;
            clientInterface->connect(connectIP.c_str(), serverPort, localPortOf(clientNum), 0, 1);
            break;
        case ProgramRole::Local:
            inGame = true;
            playerIds = {0, 1};
            break;
    }
}

Game::~Game() {
    clearWorld();
    clientLog.close();
}

bool Game::isServerRunning() const {
    return serverInterface->isRunning();
}

void Game::shutdownNetwork() {
    clientInterface->disconnect();
    serverInterface->stop();
    networkShutDown = true;
}

std::uint32_t Game::playerIdAt(int position) const {
    if (position < 0 || position >= playerCount()) return noPlayerId;
    return playerIds[static_cast<std::size_t>(position)];
}

Character* Game::getCharacter(int playerId) {
    return characters[playerId];
}

int Game::nextAlivePlayerIndex(int position) {
    const int n = playerCount();
    int i = position;
    // Every position is tried once, the given one last.
    for (int tries = 0; tries < n; ++tries) {
        i = i + 1 < n ? i + 1 : 0;
        Character* figure = getCharacter(static_cast<int>(playerIds[static_cast<std::size_t>(i)]));
        if (figure && !figure->isDead()) return i;
    }
    return position;
}

void Game::addEntity(Entity* entity) {
    if (entity) entities.emplace_back(entity);
}

void Game::addController(Controller* controller) {
    if (controller) controllers.emplace_back(controller);
}

void Game::addGameLogic(GameLogic* logic) {
    if (logic) logics.emplace_back(logic);
}

void Game::addEffect(Effect* effect) {
    if (effect) effects.emplace_back(effect);
}

void Game::registerPowerup(Powerup* powerup, int number) {
    powerups[number] = powerup;
}

void Game::registerNetworkObject(Bomb* bomb, std::uint16_t networkId) {
    networkObjects[networkId] = bomb;
}

void Game::unregisterNetworkObject(std::uint16_t networkId) {
    networkObjects.erase(networkId);
}

void Game::clearWorld() {
    deleteFromFront(logics);
    deleteFromFront(effects);
    deleteFromFront(entities);
    deleteFromFront(controllers);
    map.reset();
    characters.clear();
    controllersById.clear();
    reportedWalks.clear();
    powerups.clear();
    votes.clear();
    networkObjects.clear();
    ownController = nullptr;
    roundOver = false;
}

std::uint32_t Game::hostPlayerId() const {
    return static_cast<std::uint16_t>(serverInterface->getHostIdBase() + 1);
}

void Game::removePlayerId(std::uint32_t playerId) {
    auto listed = std::find(playerIds.begin(), playerIds.end(), playerId);
    if (listed != playerIds.end()) playerIds.erase(listed);
}
