// What a peer may send that the library's own peers never would: malformed control frames,
// messages posing as the library's events, floods. None of it reaches the game or breaks a side.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "raw_peer.h"

using namespace nettest;
using zekorum::ControlFrame;
using zekorum::FrameType;

namespace {

std::vector<std::uint8_t> filled(std::size_t length, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(length, 0x55);
    bytes[0] = first;
    return bytes;
}

TEST(ZekorumHostile, TheHostHandsTheGameOnlyGameMessages) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    RawPeer raw(false);
    ASSERT_TRUE(raw.connect(port));
    const auto joined = next(*server);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->id(), NetEvent::NewConnection);

    const std::vector<std::vector<std::uint8_t>> badFrames = {
        {},                                     // empty
        {9, 1, 2},                              // unknown type
        {1, 0, 0},                              // an Accept, from a joining machine
        {2, 1, 2, 3},                           // clock request cut short
        filled(18, 3),                          // clock reply one byte too long
    };
    for (const auto& frame : badFrames) raw.send(zekorum::controlChannel, frame);
    raw.sendFrame(ControlFrame{FrameType::ClockReply, 0, 12345, 678});  // answers nothing asked

    const std::vector<std::vector<std::uint8_t>> badMessages = {
        {}, {3}, {4, 0}, {5}, {8}, {9}, {10}, {12}, {16, 1},  // empty, or posing as events
        {11, 1, 2, 3, 4},                                      // timestamped, cut short
        {11, 0, 0, 0, 0, 16}, {11, 0, 0, 0, 0, 3},             // timestamped, posing as events
    };
    for (const auto& message : badMessages) raw.send(0, message);
    const std::vector<std::uint8_t> good = {20};
    const std::vector<std::uint8_t> goodStamped = {11, 0, 0, 0, 0, 25};
    // After the bad ones on the same channel: the first two that come are these.
    raw.send(0, good);
    raw.send(0, goodStamped);
    // Too long: ENet refuses it, and so stalls that channel of the sender for good.
    raw.send(3, filled(zekorum::maxMessageLength + 1, 20));
    raw.idle(20ms);

    const auto got = collect(*server, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes, good);
    EXPECT_EQ(got[0].sender, joined->sender);
    EXPECT_EQ(got[1].bytes.size(), 6u);
    EXPECT_EQ(got[1].bytes[5], 25);

    // The host still serves others.
    Client client = makeClient();
    EXPECT_EQ(join(*server, *client, port), 1);
}

TEST(ZekorumHostile, AStrangerWithoutTheHandshakeIsNoPlayer) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    RawPeer raw(false);
    raw.connect(port, 0x12345678);
    EXPECT_TRUE(raw.serviceUntil([](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_DISCONNECT; }));
    EXPECT_TRUE(drain(*server, 50ms).empty());
}

TEST(ZekorumHostile, AJoiningMachineTakesOnlyAWellFormedAcceptance) {
    RawPeer raw(true);
    Client client = makeClient();
    ASSERT_TRUE(client->connect("127.0.0.1", raw.port(), 0, 0, 1));
    ASSERT_TRUE(raw.accept());

    raw.send(0, {20});  // before any acceptance: held for the game until it is accepted
    const std::vector<std::vector<std::uint8_t>> badAccepts = {
        {1}, {1, 0}, {1, 3, 0, 0}, {1, 200, 0}, {1, 15, 0}, {7, 3, 0},
    };
    for (const auto& frame : badAccepts) raw.send(zekorum::controlChannel, frame);
    raw.idle(50ms);
    EXPECT_TRUE(drain(*client, 20ms).empty());
    EXPECT_FALSE(client->isConnected());

    raw.sendFrame(ControlFrame{FrameType::Accept, 3, 0, 0});
    raw.idle(20ms);
    EXPECT_TRUE(accepted(*client));
    EXPECT_EQ(client->getOwnPlayerIndex(), 3);

    raw.sendFrame(ControlFrame{FrameType::Accept, 4, 0, 0});  // a second acceptance
    raw.send(0, {8});                                        // posing as an event
    raw.send(0, {21, 3});
    raw.idle(20ms);
    const auto got = collect(*client, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes, (std::vector<std::uint8_t>{20}));
    EXPECT_EQ(got[1].bytes, (std::vector<std::uint8_t>{21, 3}));
    EXPECT_EQ(got[1].sender, 15);
    EXPECT_EQ(client->getOwnPlayerIndex(), 3);
    EXPECT_FALSE(next(*client, 20ms));
}

TEST(ZekorumHostile, AFloodingPeerFillsOnlyItsShareAndIsDroppedWhenItInsists) {
    zekorum::Tuning tuning;
    tuning.queueLimitBytes = 2048;  // each 100-byte message counts 164
    Server server = makeServer(tuning);
    const std::uint16_t port = startServer(*server);
    RawPeer raw(false);
    ASSERT_TRUE(raw.connect(port));
    ASSERT_TRUE(next(*server));

    // Unreliable ones stop at half the share (6 of them), and the peer stays.
    for (int i = 0; i < 50; ++i) raw.send(0, filled(100, 26), false);
    EXPECT_FALSE(raw.serviceUntil([](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_DISCONNECT; }, 100ms));

    // Reliable ones fill the share (6 more); the next drops the peer.
    for (int i = 0; i < 50; ++i) raw.send(0, filled(100, 28));
    EXPECT_TRUE(raw.serviceUntil([](const ENetEvent& e) {
        return e.type == ENET_EVENT_TYPE_DISCONNECT && e.data == static_cast<std::uint32_t>(zekorum::Reason::Kicked);
    }));

    const auto got = drain(*server, 50ms);
    ASSERT_EQ(got.size(), 13u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i].id(), 26);
    for (int i = 6; i < 12; ++i) EXPECT_EQ(got[i].id(), 28);
    EXPECT_EQ(got[12].id(), NetEvent::ConnectionLost);
    EXPECT_EQ(got[12].sender, 0);
}

}  // namespace
