// The game messages: one record per kind with its fields as typed values and what is known of its
// kind (messageKind, game_message_kinds.h), and the one place where each record's fixed byte
// layout is given: each record lists its fields in wire order (fields()), which
// game_message_layout.h writes and reads. GameMessages lists every kind, in the order of their
// ids.
//
// A player byte is the low byte of a player identifier, a direction byte a Direction, a network id
// a bomb's NetworkObject identifier. A timestamped record takes its send time from the game clock
// when it is built.
#pragma once

#include <cstdint>
#include <tuple>

#include "framework/timer.h"
#include "game_message_kinds.h"
#include "game_message_layout.h"

// A length counts one id byte plus each field's bytes (a float 4, a std::uint16_t 2). A
// timestamped kind adds five more, which cover the 4-byte sendTime that fields() leaves out:
// PlayerStateMessage is 5 + 1 + 1 + 8 + 1 + 1 = 17. Here no field follows, so the length 1 is the
// id byte alone. A field added to fields() needs the length raised by its size, since the bytes go
// into a buffer of exactly this length.
struct PlayerJoinedMessage {
    static constexpr MessageKind messageKind{.id = 20,
                                             .length = 1,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = nullptr};
    // std::tie gives references to the members, so the same tuple serves both writing a record out
    // and reading one back; an empty tie puts nothing after the id.
    auto fields() { return std::tie(); }
};

// The host sends it from onPlayerDisconnected, after killing the figure of a player who had one. A
// player without a figure is removed without this message.
struct PlayerLeftMessage {
    static constexpr MessageKind messageKind{.id = 21,
                                             .length = 2,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onPlayerLeft};
    // Only the low byte of the leaving player's identifier travels, because the sender is narrowed
    // before sending.
    std::uint8_t playerId = 0;
    auto fields() { return std::tie(playerId); }
};

// Opens the host's announcement of a round. A joining machine resets its player list and its count
// of received players here, so this must reach it before the CharacterSpawnMessages. Together with
// CharacterSpawnMessage it is the only kind with reliability 3 and last 1.
struct RoundStartMessage {
    static constexpr MessageKind messageKind{.id = 22,
                                             .length = 3,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 3,
                                             .channel = 0,
                                             .last = 1,
                                             .handler = &GameMessageHandler::onRoundStart};
    // The host's currentMap. The joining machine loads maps/map<number>.map, and a failed load
    // there throws.
    std::uint8_t mapNumber = 0;
    std::uint8_t playerCount = 0;  // the CharacterSpawnMessages that follow
    auto fields() { return std::tie(mapNumber, playerCount); }
};

// loadMap sends one per listed player, playerCount in all. On the joining machine, the arrival
// whose count reaches playerCount sets up the controllers, the own keyboard controller and the
// power-ups.
struct CharacterSpawnMessage {
    static constexpr MessageKind messageKind{.id = 23,
                                             .length = 19,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 3,
                                             .channel = 0,
                                             .last = 1,
                                             .handler = &GameMessageHandler::onCharacterSpawn};
    std::uint8_t playerId = 0;
    // loadMap centres a 0.35 by 0.35 square on the spawn point: a point at (2, 3) gives x = 1.825,
    // y = 2.825, w = h = 0.35.
    float x = 0, y = 0, w = 0, h = 0;  // the figure's starting rectangle
    // endRound sets a count that would reach 100 back to 0, so the count stays within 0 to 99 and
    // fits the byte; 99 plus one round won goes out as 0.
    std::uint8_t wins = 0;
    auto fields() { return std::tie(playerId, x, y, w, h, wins); }
};

// The only kind with priority 2. loadMap also sets every listed player's vote to the map just
// loaded.
struct MapVoteMessage {
    static constexpr MessageKind messageKind{.id = 24,
                                             .length = 2,
                                             .timestamped = false,
                                             .route = MessageRoute::ToHost,
                                             .priority = 2,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onMapVote};
    std::uint8_t mapNumber = 0;
    auto fields() { return std::tie(mapNumber); }
};

// The only timestamped kind that a joining machine sends; its fields give this machine's own
// figure's facing, walking and place.
struct ClientStateMessage {
    static constexpr MessageKind messageKind{.id = 25,
                                             .length = 16,
                                             .timestamped = true,
                                             .route = MessageRoute::ToHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onClientState};
    // Not in fields(). sendClientState also hands it, as a float, to the own controller's
    // recordMovement.
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t direction = 0;
    std::uint8_t moving = 0;  // 1 while the figure walks
    float x = 0, y = 0;       // filled in by Game::sendClientState
    auto fields() { return std::tie(direction, moving, x, y); }
};

// Reliability 1, like ThrownBombBounceMessage and HomingPositionMessage, so any one of these
// records may be lost. sendPlayerState passes the described player's identifier as the target.
struct PlayerStateMessage {
    static constexpr MessageKind messageKind{.id = 26,
                                             .length = 17,
                                             .timestamped = true,
                                             .route = MessageRoute::FromHost,
                                             .priority = 1,
                                             .reliability = 1,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onPlayerState};
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t playerId = 0;
    float x = 0, y = 0;
    std::uint8_t direction = 0;
    std::uint8_t moving = 0;
    auto fields() { return std::tie(playerId, x, y, direction, moving); }
};

// A joining machine's request to throw. Only the power travels, as a 4-byte float, giving 1 + 4 =
// 5 bytes.
struct ThrowRequestMessage {
    static constexpr MessageKind messageKind{.id = 27,
                                             .length = 5,
                                             .timestamped = false,
                                             .route = MessageRoute::ToHost,
                                             .priority = 1,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onThrowRequest};
    float power = 0;
    auto fields() { return std::tie(power); }
};

// 5 + 1 + 1 + 2 + 4 + 8 + 1 + 1 + 1 = 24 bytes. ThrownBombBounceMessage and
// HomingBombExplodedMessage name a bomb by the same 16-bit networkId.
struct NewThrownBombMessage {
    static constexpr MessageKind messageKind{.id = 28,
                                             .length = 24,
                                             .timestamped = true,
                                             .route = MessageRoute::FromHost,
                                             .priority = 1,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onNewThrownBomb};
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t ownerId = 0;
    std::uint16_t networkId = 0;
    float power = 0;
    float x = 0, y = 0;  // the thrower's rectangle
    std::uint8_t direction = 0;
    // bombSize and blastSize travel as single bytes, so a size goes out as a whole number from 0
    // to 255.
    std::uint8_t bombSize = 0;
    std::uint8_t blastSize = 0;
    auto fields() {
        return std::tie(ownerId, networkId, power, x, y, direction, bombSize, blastSize);
    }
};

// Not timestamped: instead of a send time it carries the bomb's age on the host, and it is the
// only kind on channel 2.
struct ThrownBombBounceMessage {
    static constexpr MessageKind messageKind{.id = 29,
                                             .length = 19,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 1,
                                             .reliability = 1,
                                             .channel = 2,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onThrownBombBounce};
    std::uint16_t networkId = 0;
    float startX = 0, startY = 0, startZ = 0;  // where the bomb's new flight starts
    float age = 0;                             // the bomb's age on the host, in seconds
    auto fields() { return std::tie(networkId, startX, startY, startZ, age); }
};

struct HomingBombExplodedMessage {
    static constexpr MessageKind messageKind{.id = 30,
                                             .length = 9,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 1,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onHomingBombExploded};
    std::uint16_t networkId = 0;
    // truncatedByte gives these bytes: 3.7 becomes 3, -1.2 becomes 255, 300.9 becomes 44 (300 −
    // 256), and a value that is no number becomes 0.
    std::uint8_t tileColumn = 0;
    std::uint8_t tileRow = 0;
    float elevation = 0;
    auto fields() { return std::tie(networkId, tileColumn, tileRow, elevation); }
};

// The only field is the target's player byte, so the record is 2 bytes.
struct HomingRequestMessage {
    static constexpr MessageKind messageKind{.id = 31,
                                             .length = 2,
                                             .timestamped = false,
                                             .route = MessageRoute::ToHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onHomingRequest};
    std::uint8_t targetId = 0;
    auto fields() { return std::tie(targetId); }
};

// The largest record, at 28 bytes: the 5 bytes of the time, the id, then 2 + 8 + 1 + 1 + 4 + 4 + 1
// + 1. targetId and ownerId come last on the wire, after the floats.
struct NewHomingBombMessage {
    static constexpr MessageKind messageKind{.id = 32,
                                             .length = 28,
                                             .timestamped = true,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onNewHomingBomb};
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

// Timestamped bomb positions with reliability 1, so any one may be lost; it is the only kind on
// channel 3.
struct HomingPositionMessage {
    static constexpr MessageKind messageKind{.id = 33,
                                             .length = 16,
                                             .timestamped = true,
                                             .route = MessageRoute::FromHost,
                                             .priority = 1,
                                             .reliability = 1,
                                             .channel = 3,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onHomingPosition};
    std::uint32_t sendTime = timer.getTime();
    std::uint16_t networkId = 0;
    float x = 0, y = 0;
    auto fields() { return std::tie(networkId, x, y); }
};

// Goes out with the last value 0 when the taker caught the power-up's virus, 1 when it got the
// power-up's stat change (Game::sendPowerupStatChange).
struct PowerupTakenMessage {
    static constexpr MessageKind messageKind{.id = 34,
                                             .length = 9,
                                             .timestamped = true,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onPowerupTaken};
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t playerId = 0;
    // The number under which placePowerups entered the power-up in the match's table, and which
    // the power-up keeps through setIndex. The host and the joining machines both take these
    // numbers from the loaded map's power-up list.
    std::uint8_t powerupIndex = 0;
    std::uint8_t kind = 0;  // the caught virus's VirusKind, or NoInfection for the stat change
    auto fields() { return std::tie(playerId, powerupIndex, kind); }
};

// 8 bytes: the 5 of the time, the id, the player byte and the virus kind byte.
struct InfectionMessage {
    static constexpr MessageKind messageKind{.id = 35,
                                             .length = 8,
                                             .timestamped = true,
                                             .route = MessageRoute::FromHost,
                                             .priority = 1,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onInfection};
    std::uint32_t sendTime = timer.getTime();
    std::uint8_t playerId = 0;
    std::uint8_t virusKind = 0;
    auto fields() { return std::tie(playerId, virusKind); }
};

// Not timestamped, unlike InfectionMessage; only the hit player's byte follows the id.
struct CharacterHitMessage {
    static constexpr MessageKind messageKind{.id = 36,
                                             .length = 2,
                                             .timestamped = false,
                                             .route = MessageRoute::FromHost,
                                             .priority = 0,
                                             .reliability = 2,
                                             .channel = 0,
                                             .last = 0,
                                             .handler = &GameMessageHandler::onCharacterHit};
    std::uint8_t playerId = 0;
    auto fields() { return std::tie(playerId); }
};

// An empty type that only carries its pack of records. The ids in GameMessages run from 20 through
// 36 with no gap, so a record's place in the list is its id minus 20; MapVoteMessage, id 24, is at
// place 4.
template <class... Message>
struct MessageList {};

using GameMessages =
    MessageList<PlayerJoinedMessage, PlayerLeftMessage, RoundStartMessage, CharacterSpawnMessage,
                MapVoteMessage, ClientStateMessage, PlayerStateMessage, ThrowRequestMessage,
                NewThrownBombMessage, ThrownBombBounceMessage, HomingBombExplodedMessage,
                HomingRequestMessage, NewHomingBombMessage, HomingPositionMessage,
                PowerupTakenMessage, InfectionMessage, CharacterHitMessage>;

// The low byte of a value truncated toward zero, as the messages carry a blast size or a tile
// coordinate; 0 for a value that is no number.
std::uint8_t truncatedByte(float value);
