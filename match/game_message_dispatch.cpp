#include "game_message_dispatch.h"

#include <iterator>

#include "game_message_kinds.h"

namespace {

using Handler = void (GameMessageHandler::*)(const ReceivedPacket*);

struct Route {
    MessageKind kind;
    Handler handler;  // null: the message is taken and ignored
};

constexpr Route routes[] = {
    {MessageKind::PlayerJoined, nullptr},
    {MessageKind::PlayerLeft, &GameMessageHandler::onPlayerLeft},
    {MessageKind::RoundStart, &GameMessageHandler::onRoundStart},
    {MessageKind::CharacterSpawn, &GameMessageHandler::onCharacterSpawn},
    {MessageKind::MapVote, &GameMessageHandler::onMapVote},
    {MessageKind::ClientState, &GameMessageHandler::onClientState},
    {MessageKind::PlayerState, &GameMessageHandler::onPlayerState},
    {MessageKind::ThrowRequest, &GameMessageHandler::onThrowRequest},
    {MessageKind::NewThrownBomb, &GameMessageHandler::onNewThrownBomb},
    {MessageKind::ThrownBombBounce, &GameMessageHandler::onThrownBombBounce},
    {MessageKind::HomingBombExploded, &GameMessageHandler::onHomingBombExploded},
    {MessageKind::HomingRequest, &GameMessageHandler::onHomingRequest},
    {MessageKind::NewHomingBomb, &GameMessageHandler::onNewHomingBomb},
    {MessageKind::HomingPosition, &GameMessageHandler::onHomingPosition},
    {MessageKind::PowerupTaken, &GameMessageHandler::onPowerupTaken},
    {MessageKind::Infection, &GameMessageHandler::onInfection},
    {MessageKind::CharacterHit, &GameMessageHandler::onCharacterHit},
};

// The table is indexed by kind.
constexpr bool routesInKindOrder() {
    for (std::size_t i = 0; i < std::size(routes); ++i)
        if (static_cast<std::size_t>(routes[i].kind) != firstMessageKind + i) return false;
    return std::size(routes) == lastMessageKind - firstMessageKind + 1;
}
static_assert(routesInKindOrder());

}  // namespace

void dispatchGameMessage(GameMessageHandler& handler, const ReceivedPacket* packet,
                         std::uint8_t id) {
    if (id < firstMessageKind || id > lastMessageKind) return;
    const Route& route = routes[id - firstMessageKind];
    if (!route.handler || packet->length < messageLength(route.kind)) return;
    (handler.*route.handler)(packet);
}
