/*
 * Drives Multiplayer::processPackets with the fake library objects and a RecordingGame. Each pass
 * asks the server object for a packet and then the client object, until neither has one. Library
 * event ids reach their own operations. Every other id reaches onGamePacket, which hands it on to
 * the game-message dispatch, where a message shorter than its kind needs is dropped. Each packet
 * must go back to the object that handed it out, even when it is dropped or a handler throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_zekorum.h"
#include "match/multiplayer.h"
#include "recording_game.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;

// A timestamped message of the kind, length bytes long in all.
Bytes timestamped(std::uint8_t kind, std::size_t length) {
    // Byte 5 is written, so length must be at least 6. Byte 1 puts a nonzero value among the stamp
    // bytes.
    Bytes bytes(length, 0);
    bytes[0] = NetEvent::Timestamp;
    bytes[1] = 0x10;
    bytes[5] = kind;
    return bytes;
}

// A plain message of the kind, length bytes long in all.
Bytes plain(std::uint8_t kind, std::size_t length) {
    // Length must be at least 1.
    Bytes bytes(length, 0);
    bytes[0] = kind;
    return bytes;
}

// The fakes stand in for the library objects that the game built, which it destroys at the end.
class PacketDispatchTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The fakes record misuse of their packets as fault text, and count packets that were
        // handed out but never released. Both must be empty at the end.
        EXPECT_EQ(network.server.packets.faults + network.client.packets.faults, "");
        EXPECT_EQ(network.server.packets.unreleased(), 0u);
        EXPECT_EQ(network.client.packets.unreleased(), 0u);
    }

    // The operations that one packet reached, handed out by the server object.
    Calls callsFor(const Bytes& bytes) {
        // Clearing first makes the answer hold only what this one packet reached.
        game.calls.clear();
        network.server.packets.add(bytes);
        game.processPackets();
        return game.calls;
    }

    RecordingGame game;
    FakeNetwork network;
};

TEST_F(PacketDispatchTest, WithNothingReceivedEachObjectIsAskedOnceServerFirst) {
    game.processPackets();
    // With nothing waiting, one round of asking both objects ends the pass.
    EXPECT_EQ(network.log, (Calls{"server receive", "client receive"}));
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(PacketDispatchTest, EachLibraryEventReachesItsOwnOperationOnly) {
    const std::pair<std::uint8_t, const char*> events[] = {
        {3, "onPlayerDisconnected"}, {4, "onConnectionLost"}, {5, "onKicked"},
        {8, "onConnectionAccepted"}, {9, "onServerFull"},     {10, "onEvent10"},
        {12, "onEvent12"},           {16, "onNewConnection"},
    };
    // RecordingGame overrides each event operation, so an event must not reach onGamePacket as
    // well.
    for (const auto& [id, operation] : events)
        EXPECT_EQ(callsFor({id, 0}), Calls{operation}) << "event " << int{id};
}

TEST_F(PacketDispatchTest, EveryOtherIdGoesToOnGamePacketAlone) {
    // None of these ids is a game message kind, so the dispatch adds no handler call after
    // onGamePacket.
    for (std::uint8_t id : {0, 1, 2, 6, 7, 13, 14, 15, 17, 19, 37, 40, 255})
        EXPECT_EQ(callsFor({id, 0, 0}), Calls{"onGamePacket " + std::to_string(id)});
    // A timestamped packet goes by the kind in byte 5, whatever byte 0 says.
    EXPECT_EQ(callsFor(timestamped(40, 8)), Calls{"onGamePacket 40"});
}

TEST_F(PacketDispatchTest, PacketIdReadsTheKindOfEitherFormAndNothingBeyondTheEnd) {
    struct Case {
        Bytes bytes;
        std::uint8_t id;
    };
    // A plain packet answers its byte 0, so {3} answers 3. When byte 0 marks the timestamped form,
    // the kind is read at byte 5. The one-byte and five-byte packets that start that way end
    // before byte 5, so they answer 0xFF and nothing past the end is read.
    const Case cases[] = {
        {plain(26, 17), 26}, {timestamped(26, 17), 26},  {{3}, 3}, {{11, 1, 2, 3, 4}, 0xFF},
        {{11}, 0xFF},        {{11, 0, 0, 0, 0, 11}, 11},
    };
    for (const Case& c : cases) {
        const ReceivedPacket packet{0, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())};
        EXPECT_EQ(Multiplayer::packetId(&packet), c.id) << "packet of " << c.bytes.size();
    }
    // A null packet and a packet without data both answer 0xFF.
    EXPECT_EQ(Multiplayer::packetId(nullptr), 0xFF);
    const ReceivedPacket empty{0, nullptr, 0};
    EXPECT_EQ(Multiplayer::packetId(&empty), 0xFF);
}

TEST_F(PacketDispatchTest, EachGameMessageReachesItsHandlerAndAShortOneIsDropped) {
    struct Case {
        std::uint8_t kind;
        bool stamped;
        std::size_t length;
        const char* handler;
    };
    const Case cases[] = {
        {21, false, 2, "onPlayerLeft"},        {22, false, 3, "onRoundStart"},
        {23, false, 19, "onCharacterSpawn"},   {24, false, 2, "onMapVote"},
        {25, true, 16, "onClientState"},       {26, true, 17, "onPlayerState"},
        {27, false, 5, "onThrowRequest"},      {28, true, 24, "onNewThrownBomb"},
        {29, false, 19, "onThrownBombBounce"}, {30, false, 9, "onHomingBombExploded"},
        {31, false, 2, "onHomingRequest"},     {32, true, 28, "onNewHomingBomb"},
        {33, true, 16, "onHomingPosition"},    {34, true, 9, "onPowerupTaken"},
        {35, true, 8, "onInfection"},          {36, false, 2, "onCharacterHit"},
    };
    // Each kind is tried at its stated length, at three bytes more (extra bytes are ignored) and
    // at one byte less. The last must reach onGamePacket only; a 16-byte player state, for one, is
    // dropped.
    for (const Case& c : cases) {
        const auto message = [&](std::size_t length) {
            return c.stamped ? timestamped(c.kind, length) : plain(c.kind, length);
        };
        const std::string game = "onGamePacket " + std::to_string(c.kind);
        EXPECT_EQ(callsFor(message(c.length)), (Calls{game, c.handler}));
        EXPECT_EQ(callsFor(message(c.length + 3)), (Calls{game, c.handler}));
        EXPECT_EQ(callsFor(message(c.length - 1)), Calls{game}) << "short " << c.handler;
    }
    // The player-state message reaches its handler in the plain form too, as long as it is whole.
    EXPECT_EQ(callsFor(plain(26, 17)), (Calls{"onGamePacket 26", "onPlayerState"}));
    // A player joined: taken and ignored.
    EXPECT_EQ(callsFor(plain(20, 1)), Calls{"onGamePacket 20"});
}

TEST(PacketDispatch, DefaultEventOperationsHandTheirIdToOnGamePacket) {
    // Only onGamePacket is overridden, so the event ids reach it through the default event
    // operations. Kind 24 is included, and the ids must come out in the order they arrived.
    struct BareGame : Multiplayer {
        std::vector<int> ids;
        void onGamePacket(const ReceivedPacket*, std::uint8_t id) override { ids.push_back(id); }
    } bare;
    FakeNetwork network;
    const std::vector<int> events = {3, 10, 16, 9, 5, 8, 12, 4, 24};
    for (int id : events) network.server.packets.add({static_cast<std::uint8_t>(id), 1});
    bare.processPackets();
    EXPECT_EQ(bare.ids, events);
    EXPECT_EQ(network.server.packets.unreleased(), 0u);
}

TEST_F(PacketDispatchTest, EveryPacketGoesBackOnceToTheObjectThatHandedItOut) {
    network.server.packets.add({16}, 2);
    network.server.packets.add(plain(24, 1));  // short: dropped, and still given back
    network.client.packets.add({8});
    network.client.packets.add(plain(36, 2));
    game.processPackets();
    // Trace: the server hands out 16 and 24 and then has nothing, so the client gives 8. After
    // each client packet the server is asked again first. The pass ends when both come back empty.
    EXPECT_EQ(network.log,
              (Calls{"server receive", "server release 16", "server receive", "server release 24",
                     "server receive", "client receive", "client release 8", "server receive",
                     "client receive", "client release 36", "server receive", "client receive"}));
    EXPECT_EQ(game.calls, (Calls{"onNewConnection", "onGamePacket 24", "onConnectionAccepted",
                                 "onGamePacket 36", "onCharacterHit"}));
}

TEST_F(PacketDispatchTest, AThrowingHandlerLeavesWithItsPacketGivenBack) {
    // The map vote handler throws on its whole two-byte packet. The character hit packet behind it
    // must stay waiting in the client.
    game.throwingKind = 24;
    network.client.packets.add(plain(24, 2));
    network.client.packets.add(plain(36, 2));
    EXPECT_THROW(game.processPackets(), TezException);
    EXPECT_EQ(network.client.packets.unreleased(), 0u);
    // The throw leaves processPackets after the failing packet has been released, and before the
    // next packet is taken.
    EXPECT_EQ(network.client.packets.waiting(), 1u);
    // The packets behind it wait for the next pass.
    game.calls.clear();
    game.processPackets();
    EXPECT_EQ(game.calls, (Calls{"onGamePacket 36", "onCharacterHit"}));
}

}  // namespace
