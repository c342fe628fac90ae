// The fixed step of the match and the match's keys.
#include <initializer_list>

#include "framework/game_window.h"
#include "framework/globals.h"
#include "framework/keyboard_device.h"
#include "framework/tez_exception.h"
#include "game.h"
#include "game_messages.h"
#include "world/character.h"
#include "world/controller.h"
#include "world/effect.h"
#include "world/end_game.h"
#include "world/entity.h"
#include "world/game_logic.h"

namespace {

constexpr float connectLimitSeconds = 5.0f;
constexpr float silenceLimitSeconds = 10.0f;

// The number keys in the order in which they are tested, and the map that each chooses.
constexpr struct {
    int key;
    int map;
} numberKeys[] = {{DIK_1, 1}, {DIK_2, 2}, {DIK_3, 3}, {DIK_4, 4}, {DIK_5, 5},
                  {DIK_6, 6}, {DIK_7, 7}, {DIK_8, 8}, {DIK_9, 9}, {DIK_0, 0}};

// Updates every object of a list from its front; an object whose update answers true is deleted
// and removed at once. A list's positions stay valid when objects are appended, so an object
// appended during the walk (the explosions of a bomb that goes off) is updated by the same walk.
template <typename List>
void updateAll(List& list, float dt) {
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->update(dt))
            it = list.erase(it);
        else
            ++it;
    }
}

}  // namespace

void Game::update(float dt) {
    silenceTime += dt;
    // A pass that fell far behind (its process stalled) runs all its due steps before it takes
    // the packets that came meanwhile: those that wait are taken first, so that only a silence of
    // the host itself ends the connecting or the game.
    if (tryingToConnect && silenceTime > connectLimitSeconds) processPackets();
    if (tryingToConnect && silenceTime > connectLimitSeconds)
        throw TezException(
            "Failed to connect to specified IP (No response received in 5 seconds).  Restart "
            "client application to try again.");
    if (!inGame) return;
    if (isJoiningProgram() && !clientInterface->isConnected()) {
        // The player's own quit ended the connection: the steps left in this pass are no
        // disconnection to report.
        if (networkShutDown) return;
        throw TezException("Disconnected from server");
    }
    if (silenceTime > silenceLimitSeconds && clientInterface->isConnected()) processPackets();
    if (silenceTime > silenceLimitSeconds && clientInterface->isConnected())
        throw TezException(
            "Server is not responding - no game packets have been received for 10 seconds.  "
            "This is tantamount to disconnection.");
    if (reloadRequested && !clientInterface->isConnected()) {
        // A map file that fails to load (loadMap answers true) leaves the round as it is.
        loadMap(currentMap);
        reloadRequested = false;
    }

    updateAll(logics, dt);
    updateAll(effects, dt);
    updateAll(entities, dt);

    // Each unordered pair once, asked of its earlier member; the earlier reacts first.
    for (auto a = entities.begin(); a != entities.end(); ++a) {
        for (auto b = std::next(a); b != entities.end(); ++b) {
            if (!(*a)->collidesWith(b->get())) continue;
            (*a)->onCollision(b->get());
            (*b)->onCollision(a->get());
        }
    }

    // The host holds each joining player's reports to what the figure was at each moment.
    const std::uint32_t now = timer.getTime();
    for (auto& [id, walk] : reportedWalks)
        if (Character* figure = getCharacter(id)) walk.follow(*figure, now);

    if (characters.size() > 1) {
        int living = 0;
        for (const auto& [id, figure] : characters)
            if (figure && !figure->isDead()) ++living;
        if (living >= 2) return;
    }
    if (playerIds.size() > 1 && !roundOver) {
        roundOver = true;
        addGameLogic(new EndGame);
    }
}

bool Game::handleInput(float dt) {
    // Escape ends the program whether or not its player is in a round: a joining player who
    // waits for the next round, or for the host's answer, can leave too.
    if (keyboard->isKeyDown(DIK_ESCAPE)) return true;
    if (!inGame) return false;
    // One switch per press of F1: switching in every step while the key is held would flip the
    // screen back and forth for as long as a player's press lasts. The switch answers true when it
    // failed; the program then ends.
    const bool fullscreenKeyDown = keyboard->isKeyDown(DIK_F1);
    const bool fullscreenKeyPressed = fullscreenKeyDown && !fullscreenKeyWasDown;
    fullscreenKeyWasDown = fullscreenKeyDown;
    if (fullscreenKeyPressed && gameWindow->toggleFullscreen()) return true;

    bool numberKeyDown = false;
    for (const auto& number : numberKeys) {
        if (!keyboard->isKeyDown(number.key)) continue;
        pendingMap = number.map;
        numberKeyDown = true;
        break;
    }
    if (pendingMap != -1 && !numberKeyDown) {
        if (clientInterface->isConnected())
            sendMapVote(MapVoteMessage{.mapNumber = static_cast<std::uint8_t>(pendingMap)});
        else
            loadMap(pendingMap);  // a map that fails to load leaves the round as it is
        pendingMap = -1;
    }

    for (const auto& controller : controllers) controller->update(dt);
    return false;
}
