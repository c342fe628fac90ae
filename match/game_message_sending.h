// How each kind of game message is handed to the networking library: the host's kinds through the
// server object, to every joined machine but the target, the joining machine's kinds through the
// client object, to the host. The message is written into a buffer of its kind's exact length and
// handed over at once.
#pragma once

#include <cstdint>

#include "game_messages.h"
#include "multiplayer.h"

// The library's send values of a kind; the joining machine's kinds use the first three.
struct SendSettings {
    bool fromHost;
    int priority;
    int reliability;  // 1 unreliable (may be lost), 2 and 3 reliable
    int channel;
    int last;
};

constexpr SendSettings sendSettings(MessageKind kind) {
    switch (kind) {
        case MessageKind::PlayerJoined:
        case MessageKind::PlayerLeft:
            return {true, 0, 2, 0, 0};
        case MessageKind::RoundStart:
        case MessageKind::CharacterSpawn:
            return {true, 0, 3, 0, 1};
        case MessageKind::MapVote:
            return {false, 2, 2, 0, 0};
        case MessageKind::ClientState:
            return {false, 0, 2, 0, 0};
        case MessageKind::PlayerState:
            return {true, 1, 1, 0, 0};
        case MessageKind::ThrowRequest:
            return {false, 1, 2, 0, 0};
        case MessageKind::NewThrownBomb:
            return {true, 1, 2, 0, 0};
        case MessageKind::ThrownBombBounce:
            return {true, 1, 1, 2, 0};
        case MessageKind::HomingBombExploded:
            return {true, 1, 2, 0, 0};
        case MessageKind::HomingRequest:
            return {false, 0, 2, 0, 0};
        case MessageKind::NewHomingBomb:
            return {true, 0, 2, 0, 0};
        case MessageKind::HomingPosition:
            return {true, 1, 1, 3, 0};
        case MessageKind::PowerupTaken:
            return {true, 0, 2, 0, 0};
        case MessageKind::Infection:
            return {true, 1, 2, 0, 0};
        case MessageKind::CharacterHit:
            return {true, 0, 2, 0, 0};
    }
    return {};
}

// The last value with which a power-up's stat change goes out; the caught virus goes with the
// table's 0.
inline constexpr int statChangeLast = 1;

// From the host to every joined machine but the target. Only a running server object sends: on a
// joining machine and in the local program this goes nowhere.
template <class Message>
void sendFromHost(const Message& message, std::uint16_t target = noPlayerId,
                  int last = sendSettings(Message::messageKind).last) {
    constexpr SendSettings settings = sendSettings(Message::messageKind);
    static_assert(settings.fromHost, "a joining machine's message goes to the host");
    const MessageBytes<Message> bytes = writeMessage(message);
    serverInterface->send(bytes.data(), bytes.size(), settings.priority, settings.reliability,
                          settings.channel, target, 1, last);
}

// From a joining machine to the host; nothing goes out unless the client object is connected.
template <class Message>
void sendToHost(const Message& message) {
    constexpr SendSettings settings = sendSettings(Message::messageKind);
    static_assert(!settings.fromHost, "a host's message goes to the joined machines");
    const MessageBytes<Message> bytes = writeMessage(message);
    clientInterface->send(bytes.data(), bytes.size(), settings.priority, settings.reliability,
                          settings.channel);
}
