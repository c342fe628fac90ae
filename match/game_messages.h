// The game messages: one record per kind with its fields as typed values, and the one place where
// each record's fixed byte layout is written and read. Each record lists its fields in wire order
// (fields()); the header in front of them is the kind alone (plain form) or the marker 11, the send
// time and the kind (timestamped form), as game_message_kinds.h gives each kind.
//
// A player byte is the low byte of a player identifier, a direction byte a Direction, a network id
// a bomb's NetworkObject identifier. A timestamped record takes its send time from the game clock
// when it is built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "framework/timer.h"
#include "game_message_kinds.h"
#include "message_bytes.h"
#include "platform/zekorum/zekorum.h"

struct PlayerJoinedMessage {
    static constexpr MessageKind messageKind = MessageKind::PlayerJoined;
    auto fields() { return std::tie(); }
};

struct PlayerLeftMessage {
    static constexpr MessageKind messageKind = MessageKind::PlayerLeft;
    std::uint8_t playerId = 0;
    auto fields() { return std::tie(playerId); }
};

struct RoundStartMessage {
    static constexpr MessageKind messageKind = MessageKind::RoundStart;
    std::uint8_t mapNumber = 0;
    std::uint8_t playerCount = 0;  // the CharacterSpawnMessages that follow
    auto fields() { return std::tie(mapNumber, playerCount); }
};

struct CharacterSpawnMessage {
    static constexpr MessageKind messageKind = MessageKind::CharacterSpawn;
    std::uint8_t playerId = 0;
    float x = 0, y = 0, w = 0, h = 0;  // the figure's starting rectangle
    std::uint8_t wins = 0;
    auto fields() { return std::tie(playerId, x, y, w, h, wins); }
};

struct MapVoteMessage {
    static constexpr MessageKind messageKind = MessageKind::MapVote;
    std::uint8_t mapNumber = 0;
    auto fields() { return std::tie(mapNumber); }
};

struct ClientStateMessage {
    static constexpr MessageKind messageKind = MessageKind::ClientState;
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t direction = 0;
    std::uint8_t moving = 0;  // 1 while the figure walks
    float x = 0, y = 0;       // filled in by Game::sendClientState
    auto fields() { return std::tie(direction, moving, x, y); }
};

struct PlayerStateMessage {
    static constexpr MessageKind messageKind = MessageKind::PlayerState;
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t playerId = 0;
    float x = 0, y = 0;
    std::uint8_t direction = 0;
    std::uint8_t moving = 0;
    auto fields() { return std::tie(playerId, x, y, direction, moving); }
};

struct ThrowRequestMessage {
    static constexpr MessageKind messageKind = MessageKind::ThrowRequest;
    float power = 0;
    auto fields() { return std::tie(power); }
};

struct NewThrownBombMessage {
    static constexpr MessageKind messageKind = MessageKind::NewThrownBomb;
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t ownerId = 0;
    std::uint16_t networkId = 0;
    float power = 0;
    float x = 0, y = 0;  // the thrower's rectangle
    std::uint8_t direction = 0;
    std::uint8_t bombSize = 0;
    std::uint8_t blastSize = 0;
    auto fields() {
        return std::tie(ownerId, networkId, power, x, y, direction, bombSize, blastSize);
    }
};

struct ThrownBombBounceMessage {
    static constexpr MessageKind messageKind = MessageKind::ThrownBombBounce;
    std::uint16_t networkId = 0;
    float startX = 0, startY = 0, startZ = 0;  // where the bomb's new flight starts
    float age = 0;                             // the bomb's age on the host, in seconds
    auto fields() { return std::tie(networkId, startX, startY, startZ, age); }
};

struct HomingBombExplodedMessage {
    static constexpr MessageKind messageKind = MessageKind::HomingBombExploded;
    std::uint16_t networkId = 0;
    std::uint8_t tileColumn = 0;
    std::uint8_t tileRow = 0;
    float elevation = 0;
    auto fields() { return std::tie(networkId, tileColumn, tileRow, elevation); }
};

struct HomingRequestMessage {
    static constexpr MessageKind messageKind = MessageKind::HomingRequest;
    std::uint8_t targetId = 0;
    auto fields() { return std::tie(targetId); }
};

struct NewHomingBombMessage {
    static constexpr MessageKind messageKind = MessageKind::NewHomingBomb;
    std::uint32_t sendTime = timer.getTime();
    std::uint16_t networkId = 0;
    float x = 0, y = 0;  // the bomb's starting rectangle
    std::uint8_t direction = 0;
    std::uint8_t blastSize = 0;
    float fuse = 0;
    float speed = 0;
    std::uint8_t targetId = 0;
    std::uint8_t ownerId = 0;
    auto fields() {
        return std::tie(networkId, x, y, direction, blastSize, fuse, speed, targetId, ownerId);
    }
};

struct HomingPositionMessage {
    static constexpr MessageKind messageKind = MessageKind::HomingPosition;
    std::uint32_t sendTime = timer.getTime();
    std::uint16_t networkId = 0;
    float x = 0, y = 0;
    auto fields() { return std::tie(networkId, x, y); }
};

struct PowerupTakenMessage {
    static constexpr MessageKind messageKind = MessageKind::PowerupTaken;
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t playerId = 0;
    std::uint8_t powerupIndex = 0;
    std::uint8_t kind = 0;  // the caught virus's VirusKind, or NoInfection for the stat change
    auto fields() { return std::tie(playerId, powerupIndex, kind); }
};

struct InfectionMessage {
    static constexpr MessageKind messageKind = MessageKind::Infection;
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t playerId = 0;
    std::uint8_t virusKind = 0;
    auto fields() { return std::tie(playerId, virusKind); }
};

struct CharacterHitMessage {
    static constexpr MessageKind messageKind = MessageKind::CharacterHit;
    std::uint8_t playerId = 0;
    auto fields() { return std::tie(playerId); }
};

// The low byte of a value truncated toward zero, as the messages carry a blast size or a tile
// coordinate; 0 for a value that is no number.
std::uint8_t truncatedByte(float value);

// The bytes of a message of the kind, exactly as many as the kind's length.
template <class Message>
using MessageBytes = std::array<std::uint8_t, messageLength(Message::messageKind)>;

namespace message_layout {

template <class Message>
constexpr bool timestamped = messageIsTimestamped(Message::messageKind);

template <class Fields>
struct WireSize;
template <class... Field>
struct WireSize<std::tuple<Field&...>> {
    static constexpr std::size_t value = (std::size_t{0} + ... + sizeof(Field));
};

// The header and the fields fill the kind's length exactly, for every record.
template <class Message>
constexpr bool fillsItsLength = (timestamped<Message> ? zekTimestampHeaderLength : 1) +
                                    WireSize<decltype(std::declval<Message&>().fields())>::value
                                == messageLength(Message::messageKind);

}  // namespace message_layout

template <class Message>
MessageBytes<Message> writeMessage(Message message) {
    static_assert(message_layout::fillsItsLength<Message>);
    constexpr auto kind = static_cast<std::uint8_t>(Message::messageKind);
    MessageBytes<Message> bytes{};
    MessageWriter writer(bytes);
    if constexpr (message_layout::timestamped<Message>) {
        writer.put(NetEvent::Timestamp);
        writer.put(message.sendTime);
    }
    writer.put(kind);
    std::apply([&](auto&... field) { (writer.put(field), ...); }, message.fields());
    return bytes;
}

// The record of the bytes read as a message of its kind, or nothing when they are shorter than
// the kind's length. Bytes beyond it are not read. The kind and marker bytes are not checked: the
// dispatch has chosen the kind.
template <class Message>
std::optional<Message> readMessage(std::span<const std::uint8_t> bytes) {
    static_assert(message_layout::fillsItsLength<Message>);
    MessageReader reader(bytes);
    // A record read takes its send time from the bytes, without reading the clock.
    Message message = [&] {
        if constexpr (message_layout::timestamped<Message>) {
            Message stamped{.sendTime = 0};
            reader.skip(1);
            reader.get(stamped.sendTime);
            return stamped;
        } else {
            return Message{};
        }
    }();
    reader.skip(1);
    std::apply([&](auto&... field) { (reader.get(field), ...); }, message.fields());
    if (!reader.whole()) return std::nullopt;
    return message;
}
