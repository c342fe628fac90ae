// Reads and sets the match object's inner state for the tests: GameInspector{game}.wins() and so
// on. The match object names it as its friend; this is its one definition.
#pragma once

#include "match/game.h"

struct GameInspector {
    Game& game;

    auto& playerIds() { return game.playerIds; }
    auto& characters() { return game.characters; }
    auto& wins() { return game.wins; }
    auto& votes() { return game.votes; }
    auto& controllers() { return game.controllers; }
    auto& controllersById() { return game.controllersById; }
    auto& reportedWalks() { return game.reportedWalks; }
    auto& logics() { return game.logics; }
    auto& entities() { return game.entities; }
    auto& effects() { return game.effects; }
    auto& map() { return game.map; }
    auto& currentMap() { return game.currentMap; }
    auto& reloadRequested() { return game.reloadRequested; }
    auto& inGame() { return game.inGame; }
    auto& tryingToConnect() { return game.tryingToConnect; }
    auto& silenceTime() { return game.silenceTime; }
    auto& ownController() { return game.ownController; }
    auto& expectedPlayers() { return game.expectedPlayers; }
    auto& receivedPlayers() { return game.receivedPlayers; }
    auto& networkObjects() { return game.networkObjects; }
    auto& powerups() { return game.powerups; }
    auto& stateSendTimer() { return game.stateSendTimer; }
    auto& homingSendTimer() { return game.homingSendTimer; }
};
