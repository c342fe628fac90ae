// The handlers of the game messages that play itself exchanges: movement reports and states,
// bomb requests and announcements, power-ups, viruses and hits. They come with network play; until
// then each message is taken and changes nothing.
#include "game.h"

void Game::onPlayerLeft(const ReceivedPacket*) {}
void Game::onMapVote(const ReceivedPacket*) {}
void Game::onClientState(const ReceivedPacket*) {}
void Game::onPlayerState(const ReceivedPacket*) {}
void Game::onThrowRequest(const ReceivedPacket*) {}
void Game::onNewThrownBomb(const ReceivedPacket*) {}
void Game::onThrownBombBounce(const ReceivedPacket*) {}
void Game::onHomingBombExploded(const ReceivedPacket*) {}
void Game::onHomingRequest(const ReceivedPacket*) {}
void Game::onNewHomingBomb(const ReceivedPacket*) {}
void Game::onHomingPosition(const ReceivedPacket*) {}
void Game::onPowerupTaken(const ReceivedPacket*) {}
void Game::onInfection(const ReceivedPacket*) {}
void Game::onCharacterHit(const ReceivedPacket*) {}
