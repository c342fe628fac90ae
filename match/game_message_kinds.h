// What the game knows of each kind of game message, held in one record per kind (the
// messageKind of each message in game_messages.h): its id, its fixed length, its form, who sends
// it to whom, the values with which it is handed to the networking library, and the match's
// handler that takes it on arrival. The handlers are those of GameMessageHandler, which the match
// implements.
#pragma once

#include <cstdint>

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

// Who sends a kind, and so which machine takes it: the host's kinds go out through the server
// object to the joined machines, whose handlers take them; a joining machine's kinds go out
// through the client object to the host, whose handlers take them.
enum class MessageRoute : std::uint8_t {
    FromHost,
    ToHost,
};

struct MessageKind {
    std::uint8_t id;
    // The exact number of bytes of a message of the kind; a message has no length field of its
    // own.
    std::uint8_t length;
    // Timestamped: marker 11 in byte 0, the u32 send time in bytes 1 to 4 and the kind in byte 5,
    // the fields from byte 6. Plain: the kind in byte 0, the fields from byte 1.
    bool timestamped;
    MessageRoute route;
    // The library's send values; a joining machine's kinds use the first three, and the host's
    // go to every joined machine but the send's target.
    int priority;
    int reliability;  // 1 unreliable (may be lost), 2 and 3 reliable
    int channel;
    int last;
    // The match's handler of the kind; null: the message is taken and ignored.
    void (GameMessageHandler::*handler)(const ReceivedPacket*);
};
