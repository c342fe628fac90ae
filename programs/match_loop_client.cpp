/*
 * Passes each main-loop pass on to the global match object.
 */
#include "match_loop_client.h"

#include "match/game.h"

bool MatchLoopClient::step(float seconds) {
    game->update(seconds);
    // A false from handleInput continues the loop; true ends network play and then the loop.
    if (!game->handleInput(seconds)) return false;
    game->shutdownNetwork();
    return true;
}

void MatchLoopClient::exchange(float frameSeconds) {
    if (game->isServerRunning()) game->sendServerUpdates(frameSeconds);
    game->processPackets();
}

void MatchLoopClient::writeState(std::ostream& out) {
    game->writeState(out);
}

void MatchLoopClient::draw() {
    game->draw();
}
