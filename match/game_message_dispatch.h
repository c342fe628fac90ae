// Hands each game message to the match's handler of its kind, as the kind's record names it. The
// dispatch checks every packet's length against its kind once, so that a handler only ever sees a
// message as long as its kind's layout.
#pragma once

#include <cstdint>
#include <optional>

#include "game_messages.h"
#include "platform/zekorum/zekorum.h"

// Calls the handler of the message kind id with the packet. A packet shorter than its kind's
// length is dropped; a kind without a handler (a player joined) is taken and ignored, and ids that
// are no message kind go nowhere.
void dispatchGameMessage(GameMessageHandler& handler, const ReceivedPacket* packet,
                         std::uint8_t id);

// The packet's bytes read as a message of the kind; nothing when they are shorter than its length.
template <class Message>
std::optional<Message> readPacket(const ReceivedPacket* packet) {
    return readMessage<Message>({packet->bytes, packet->length});
}
