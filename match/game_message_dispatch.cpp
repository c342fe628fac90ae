/*
 * Builds a compile-time table of every message kind's record from the GameMessages list and sends
 * each packet to its kind's handler once its id and length have been checked.
 */
#include "game_message_dispatch.h"

#include <array>
#include <cstddef>

namespace {

template <class... Message>
constexpr std::array<MessageKind, sizeof...(Message)> recordsOf(MessageList<Message...>) {
    return {Message::messageKind...};
}

// The records of every kind, indexed by id from the first.
constexpr auto kinds = recordsOf(GameMessages{});

constexpr bool idsFollowOneAnother() {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].id != kinds[0].id + i) return false;
    return true;
}
// The lookup below relies on ids without gaps: if the first id were 20, id 23 would read kinds[3].
static_assert(idsFollowOneAnother());

}  // namespace

void dispatchGameMessage(GameMessageHandler& handler, const ReceivedPacket* packet,
                         std::uint8_t id) {
    // Ids outside the table are dropped before indexing, so the subtraction never wraps.
    if (id < kinds.front().id || id > kinds.back().id) return;
    const MessageKind& kind = kinds[id - kinds.front().id];
    if (!kind.handler || packet->length < kind.length) return;
    (handler.*kind.handler)(packet);
}
