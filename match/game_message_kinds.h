// The kinds of the game messages that the hosting and the joining programs exchange, their form
// and the fixed length of each. A timestamped message carries its kind in byte 5, a plain one in
// byte 0.
#pragma once

#include <cstddef>
#include <cstdint>

enum class MessageKind : std::uint8_t {
    PlayerJoined = 20,
    PlayerLeft = 21,
    RoundStart = 22,
    CharacterSpawn = 23,
    MapVote = 24,
    ClientState = 25,
    PlayerState = 26,
    ThrowRequest = 27,
    NewThrownBomb = 28,
    ThrownBombBounce = 29,
    HomingBombExploded = 30,
    HomingRequest = 31,
    NewHomingBomb = 32,
    HomingPosition = 33,
    PowerupTaken = 34,
    Infection = 35,
    CharacterHit = 36,
};

inline constexpr std::uint8_t firstMessageKind = 20;
inline constexpr std::uint8_t lastMessageKind = 36;

// The exact number of bytes of a message of the kind; a message has no length field of its own.
constexpr std::size_t messageLength(MessageKind kind) {
    switch (kind) {
        case MessageKind::PlayerJoined:
            return 1;
        case MessageKind::PlayerLeft:
            return 2;
        case MessageKind::RoundStart:
            return 3;
        case MessageKind::CharacterSpawn:
            return 19;
        case MessageKind::MapVote:
            return 2;
        case MessageKind::ClientState:
            return 16;
        case MessageKind::PlayerState:
            return 17;
        case MessageKind::ThrowRequest:
            return 5;
        case MessageKind::NewThrownBomb:
            return 24;
        case MessageKind::ThrownBombBounce:
            return 19;
        case MessageKind::HomingBombExploded:
            return 9;
        case MessageKind::HomingRequest:
            return 2;
        case MessageKind::NewHomingBomb:
            return 28;
        case MessageKind::HomingPosition:
            return 16;
        case MessageKind::PowerupTaken:
            return 9;
        case MessageKind::Infection:
            return 8;
        case MessageKind::CharacterHit:
            return 2;
    }
    return 0;
}

// Whether messages of the kind are timestamped: marker 11 in byte 0, the u32 send time in bytes 1
// to 4 and the kind in byte 5, the fields from byte 6. Plain messages start their fields at byte 1.
constexpr bool messageIsTimestamped(MessageKind kind) {
    switch (kind) {
        case MessageKind::ClientState:
        case MessageKind::PlayerState:
        case MessageKind::NewThrownBomb:
        case MessageKind::NewHomingBomb:
        case MessageKind::HomingPosition:
        case MessageKind::PowerupTaken:
        case MessageKind::Infection:
            return true;
        default:
            return false;
    }
}
