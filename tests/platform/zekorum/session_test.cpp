// A host and joining machines over 127.0.0.1: acceptance and player indexes, every reliability
// and channel, targeted broadcasts and graceful ends.
#include <gtest/gtest.h>

#include <array>

#include "net_fixture.h"

using namespace nettest;

namespace {

// Each int keeps only its low 8 bits, so 300 would become 44; the values used here all fit in a
// byte.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// Each test gets a fresh host on a free port and three clients with the default tuning, all freed
// by their deleters when the fixture ends.
struct ZekorumSession : ::testing::Test {
    Server server = makeServer();
    std::uint16_t port = 0;
    std::array<Client, 3> clients{makeClient(), makeClient(), makeClient()};

    void SetUp() override {
        port = startServer(*server);
        ASSERT_NE(port, 0);
        // The clients join in order, and each must get its position as its index (0, 1, 2). A
        // failed join stops SetUp here, and gtest then skips the test body.
        for (std::size_t i = 0; i < clients.size(); ++i) ASSERT_EQ(join(*server, *clients[i], port), i);
    }
};

TEST_F(ZekorumSession, JoiningMachinesGetTheLowestFreeIndexAsTheHostSeesIt) {
    for (std::size_t i = 0; i < clients.size(); ++i) {
        EXPECT_TRUE(clients[i]->isConnected());
        EXPECT_EQ(clients[i]->getOwnPlayerIndex(), i);
    }
    EXPECT_EQ(server->getHostIdBase(), 14);
    EXPECT_TRUE(server->isRunning());

    // Each machine's messages carry its own index as the sender.
    for (std::size_t i = 0; i < clients.size(); ++i) {
        // The first byte, 20 + i, is what id() reads, so each client's message is told apart by
        // content as well as by sender.
        const auto message = bytesOf({20 + static_cast<int>(i)});
        clients[i]->send(message.data(), 1, 0, 2, 0);
        // Each message is received before the next client sends, so the packet taken here can only
        // be clients[i]'s.
        const auto got = next(*server);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->sender, clients[i]->getOwnPlayerIndex());
        EXPECT_EQ(got->bytes, message);
    }

    // A freed index is the next one given.
    clients[1]->disconnect();
    const auto left = next(*server);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->id(), NetEvent::PlayerDisconnected);
    EXPECT_EQ(left->sender, 1);
    EXPECT_FALSE(clients[1]->isConnected());
    EXPECT_EQ(join(*server, *clients[1], port), 1);
    EXPECT_EQ(clients[1]->getOwnPlayerIndex(), 1);
}

TEST_F(ZekorumSession, EveryReliabilityAndChannelArrivesInOrder) {
    constexpr int count = 40;
    // That is 3 reliabilities by 4 channels, 12 rounds of 40 messages each way. Every message goes
    // from client 0 to the host and from the host to all three clients.
    for (int reliability = 1; reliability <= 3; ++reliability) {
        for (int channel = 0; channel < 4; ++channel) {
            SCOPED_TRACE(::testing::Message() << "reliability " << reliability << " channel " << channel);
            for (int i = 0; i < count; ++i) {
                const auto message = bytesOf({30, reliability, channel, i});
                clients[0]->send(message.data(), 4, 0, reliability, channel);
                server->send(message.data(), 4, 0, reliability, channel, noPlayerId, 1, 0);
            }
            const auto check = [&](const std::vector<Message>& got, std::uint16_t sender) {
                // Reliable ones arrive exactly once; unreliable ones may be lost, never reordered.
                if (reliability != 1) {
                    // A fatal assertion inside the lambda returns only from the lambda, so the
                    // remaining clients are still checked.
                    ASSERT_EQ(got.size(), std::size_t{count});
                }
                // Starting at -1 lets the first index, 0, pass the ordering check; indexes 0 to 39
                // fit in the fourth byte.
                int last = -1;
                for (const Message& message : got) {
                    ASSERT_EQ(message.bytes.size(), 4u);
                    EXPECT_EQ(message.sender, sender);
                    EXPECT_EQ(message.bytes[1], reliability);
                    EXPECT_EQ(message.bytes[2], channel);
                    EXPECT_GT(message.bytes[3], last);
                    last = message.bytes[3];
                }
            };
            // Unreliable ones over loopback are rarely lost; a loss only costs the wait.
            check(collect(*server, count), 0);
            // Messages from the host carry 15 as their sender, the same value the host's own
            // player is addressed by in the broadcast cases.
            for (Client& client : clients) check(collect(*client, count), 15);
        }
    }
}

TEST_F(ZekorumSession, BroadcastSkipsItsTargetAndTheHostNeverHearsItself) {
    struct Case {
        std::uint16_t target;
        int broadcast;
        std::array<bool, 3> reached;
    };
    // Target 1 with broadcast skips client 1, and target 15 with broadcast still reaches all
    // three. Target 2 without broadcast reaches only client 2.
    const Case cases[] = {
        {noPlayerId, 1, {true, true, true}},
        {1, 1, {true, false, true}},
        {15, 1, {true, true, true}},  // the host's own player
        {2, 0, {false, false, true}},
    };
    // After each send, a message to all on the same channel: what came before it is what the
    // send delivered.
    const auto marker = bytesOf({20});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target << " broadcast " << c.broadcast);
        // Masking keeps the target's low byte, so it fits the one-byte message.
        const auto message = bytesOf({26, c.target & 0xff});
        server->send(message.data(), 2, 1, 2, 0, c.target, c.broadcast, 0);
        server->send(marker.data(), 1, 0, 2, 0, noPlayerId, 1, 0);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // An unreached client waits for the marker alone, so any stray message would take that
            // place and fail the marker check below.
            const auto got = collect(*clients[i], c.reached[i] ? 2 : 1);
            ASSERT_EQ(got.size(), c.reached[i] ? 2u : 1u) << "client " << i;
            if (c.reached[i]) {
                EXPECT_EQ(got[0].bytes, message);
            }
            EXPECT_EQ(got.back().bytes, marker);
        }
        // take does not wait, so this fails if anything is already queued for the host, such as
        // its own broadcasts.
        EXPECT_FALSE(take(*server));
    }
}

TEST_F(ZekorumSession, AStoppedHostIsLostToEveryJoiningMachine) {
    server->stop();
    EXPECT_FALSE(server->isRunning());
    for (Client& client : clients) {
        const auto got = next(*client);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->id(), NetEvent::ConnectionLost);
        EXPECT_EQ(got->sender, 15);
        EXPECT_FALSE(client->isConnected());
        // The short wait shows that the loss is reported only once.
        EXPECT_FALSE(next(*client, 50ms));
    }
    // Sends to a stopped host and from ended connections go nowhere.
    const auto message = bytesOf({20});
    clients[0]->send(message.data(), 1, 0, 2, 0);
    server->send(message.data(), 1, 0, 2, 0, noPlayerId, 1, 0);
    // Nothing from the client or the host's own send reaches the stopped host's queue.
    EXPECT_FALSE(take(*server));
}

}  // namespace
