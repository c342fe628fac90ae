// Rounds: building a round's world from a map file, its copy on a joining machine from the host's
// announcements, a new player on the host, and the end of a round.
#include <cstdio>
#include <memory>

#include "framework/globals.h"
#include "framework/tez_exception.h"
#include "game.h"
#include "world/character.h"
#include "world/client_keyboard_controller.h"
#include "world/dead_reckoning_controller.h"
#include "world/direction.h"
#include "world/keyboard_controller.h"
#include "world/map.h"
#include "world/non_dedicated_server_controller.h"
#include "world/powerup.h"

namespace {

// A figure's spawn rectangle is this wide and high, centred on its spawn point.
constexpr float spawnSize = 0.35f;
// A player's win count goes back to 0 when it reaches this.
constexpr std::int32_t winsWrap = 100;

// The map file of a map number, read into a new map; null when it cannot be loaded.
std::unique_ptr<Map> readMap(int mapNumber) {
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "maps/map%d.map", mapNumber);
    auto map = std::make_unique<Map>();
    if (!map->load(fileName)) return nullptr;
    return map;
}

// The map's power-ups into the match's entities. The host and the joining machines also enter
// them in the match's power-up table under their numbers, which the power-ups keep for the
// messages that name them.
void placePowerups(Game& match, Map& map, bool numbered) {
    map.addPowerupsToGame();
    if (!numbered) return;
    for (const auto& [number, powerup] : *map.getPowerups()) {
        powerup->setIndex(number);
        match.registerPowerup(powerup, number);
    }
}

}  // namespace

bool Game::loadMap(int mapNumber) {
    std::unique_ptr<Map> loaded = readMap(mapNumber);
    if (!loaded) return true;
    clearWorld();
    currentMap = mapNumber;
    map = std::move(loaded);

    if (!isJoiningProgram()) {
        if (isServerNotClient)
            sendRoundStart({.mapNumber = static_cast<std::uint8_t>(mapNumber),
                            .playerCount = static_cast<std::uint8_t>(playerIds.size())});
        for (std::uint32_t id : playerIds) {
            const Point spawn = map->takeStartingPlace(Character::side);
            const Rect rect{spawn.x - spawnSize / 2, spawn.y - spawnSize / 2, spawnSize, spawnSize};
            const auto key = static_cast<std::int32_t>(id);
            Character* figure = placeCharacter(id, rect, wins[key]);
            votes[key] = static_cast<std::uint8_t>(mapNumber);
            if (isServerNotClient && id != hostPlayerId()) {
                auto* remote = new DeadReckoningController(figure);
                controllersById[key] = remote;
                addController(remote);
                remote->setState(DownLeft, 0);
                reportedWalks.insert_or_assign(key, ReportedWalk(*figure, timer.getTime()));
            }
            if (isServerNotClient)
                sendCharacterSpawn({.playerId = static_cast<std::uint8_t>(id),
                                    .x = rect.x,
                                    .y = rect.y,
                                    .w = rect.w,
                                    .h = rect.h,
                                    .wins = static_cast<std::uint8_t>(wins[key])});
        }
    }
    setHomingTargets();

    if (localGame) {
        for (int view = 0; view < playerCount() && view < 4; ++view)
            map->setViewTarget(getCharacter(static_cast<int>(playerIds[view])), view);
        addController(
            new KeyboardController(getCharacter(static_cast<int>(playerIds[0])), keyCodes.data()));
    } else if (isServerNotClient) {
        if (!characters.empty())
            map->setViewTarget(getCharacter(static_cast<int>(playerIds[0])), 0);
        if (isNonDedicatedServer && serverInterface->isRunning()) {
            const auto hostId = static_cast<std::int32_t>(hostPlayerId());
            Character* own = getCharacter(hostId);
            map->setViewTarget(own, 0);
            auto* controller = new NonDedicatedServerController(own, keyCodes.data());
            addController(controller);
            controllersById[hostId] = controller;
        }
    }
    placePowerups(*this, *map, !localGame);
    return false;
}

void Game::onRoundStart(const ReceivedPacket* packet) {
    // Only the host starts rounds: the same message from a joining machine is refused there.
    const auto message = readIfMeantForHere<RoundStartMessage>(packet);
    if (!message) return;
    currentMap = message->mapNumber;
    std::unique_ptr<Map> loaded = readMap(currentMap);
    if (!loaded) throw TezException("Error loading the starting map as Client.");
    clearWorld();
    map = std::move(loaded);
    playerIds.clear();
    playerIds.shrink_to_fit();
    receivedPlayers = 0;
    expectedPlayers = message->playerCount;
}

void Game::onCharacterSpawn(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<CharacterSpawnMessage>(packet);
    if (!message) return;
    const std::uint32_t id = message->playerId;
    playerIds.push_back(id);
    // The host counts the rounds won, and its count is the player's here too: this machine's own
    // end of the last round scores it only when it comes before the host's next round, which a
    // slow link may deliver first.
    std::int32_t& count = wins[static_cast<std::int32_t>(id)];
    count = message->wins;
    Character* figure =
        placeCharacter(id, Rect{message->x, message->y, message->w, message->h}, count);
    figure->setWins(message->wins);

    receivedPlayers = static_cast<std::uint8_t>(receivedPlayers + 1);
    if (receivedPlayers != expectedPlayers) return;

    const std::uint16_t ownId = clientInterface->getOwnPlayerIndex();
    map->setViewTarget(getCharacter(ownId), 0);
    controllersById.clear();
    for (std::uint32_t other : playerIds) {
        if (other == ownId) continue;
        auto* remote = new DeadReckoningController(getCharacter(static_cast<int>(other)));
        controllersById[static_cast<std::int32_t>(other)] = remote;
        addController(remote);
    }
    // The host announces every listed player, this machine's own among them; a round without it
    // leaves this machine watching.
    if (Character* own = getCharacter(ownId)) {
        ownController = new ClientKeyboardController(own, keyCodes.data());
        addController(ownController);
    }
    placePowerups(*this, *map, true);
    inGame = true;
}

void Game::onNewConnection(const ReceivedPacket* packet) {
    playerIds.push_back(packet->sender);
    sendMessage(PlayerJoinedMessage{});
    // A map file that fails to load (loadMap answers true) leaves the round as it is.
    if (playerIds.size() <= 2) loadMap(currentMap);
}

void Game::endRound() {
    reloadRequested = true;
    for (const auto& [id, figure] : characters) {
        if (!figure || figure->isDead()) continue;
        std::int32_t& count = wins[figure->getColour()];
        count = count + 1 == winsWrap ? 0 : count + 1;
    }
}

Character* Game::placeCharacter(std::uint32_t playerId, const Rect& spawn, int winCount) {
    auto* figure = new Character(spawn, DownLeft, winCount);
    characters[static_cast<std::int32_t>(playerId)] = figure;
    figure->setColour(static_cast<int>(playerId));
    addEntity(figure);
    return figure;
}

void Game::setHomingTargets() {
    if (playerIds.size() < 2) return;
    for (std::size_t i = 0; i < playerIds.size(); ++i) {
        Character* figure = getCharacter(static_cast<int>(playerIds[i]));
        Character* next = getCharacter(static_cast<int>(playerIds[(i + 1) % playerIds.size()]));
        if (figure) figure->setHomingTarget(next);
    }
}
