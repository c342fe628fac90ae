// The host's broadcast of the player states and homing-bomb positions, and its settling of the
// map votes.
#include "game.h"

// The broadcast comes with network play; until then the host sends nothing between rounds.
void Game::sendServerUpdates(float) {}
