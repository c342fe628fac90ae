// Hands each game message to the match's handler of its kind. The match object implements the
// handlers; the dispatch checks every packet's length against its kind once, so that a handler
// only ever sees a message as long as its kind's layout.
#pragma once

#include <cstdint>
#include <optional>

#include "game_messages.h"
#include "platform/zekorum/zekorum.h"

class GameMessageHandler {
public:
    virtual void onPlayerLeft(const ReceivedPacket* packet) = 0;
    virtual void onRoundStart(const ReceivedPacket* packet) = 0;
    virtual void onCharacterSpawn(const ReceivedPacket* packet) = 0;
    virtual void onMapVote(const ReceivedPacket* packet) = 0;
    virtual void onClientState(const ReceivedPacket* packet) = 0;
    virtual void onPlayerState(const ReceivedPacket* packet) = 0;
    virtual void onThrowRequest(const ReceivedPacket* packet) = 0;
    virtual void onNewThrownBomb(const ReceivedPacket* packet) = 0;
    virtual void onThrownBombBounce(const ReceivedPacket* packet) = 0;
    virtual void onHomingBombExploded(const ReceivedPacket* packet) = 0;
    virtual void onHomingRequest(const ReceivedPacket* packet) = 0;
    virtual void onNewHomingBomb(const ReceivedPacket* packet) = 0;
    virtual void onHomingPosition(const ReceivedPacket* packet) = 0;
    virtual void onPowerupTaken(const ReceivedPacket* packet) = 0;
    virtual void onInfection(const ReceivedPacket* packet) = 0;
    virtual void onCharacterHit(const ReceivedPacket* packet) = 0;

protected:
    ~GameMessageHandler() = default;
};

// Calls the handler of the message kind id with the packet. A packet shorter than its kind's
// length is dropped; kind 20 (a player joined) has no handler, and ids that are no message kind
// go nowhere.
void dispatchGameMessage(GameMessageHandler& handler, const ReceivedPacket* packet,
                         std::uint8_t id);

// The packet's bytes read as a message of the kind; nothing when they are shorter than its length.
template <class Message>
std::optional<Message> readPacket(const ReceivedPacket* packet) {
    return readMessage<Message>({packet->bytes, packet->length});
}
