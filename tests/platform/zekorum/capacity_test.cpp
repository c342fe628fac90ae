// Fifteen joining machines fill a host; the sixteenth is refused as full.
#include <gtest/gtest.h>

#include <vector>

#include "net_fixture.h"

using namespace nettest;

namespace {

TEST(ZekorumCapacity, FifteenMachinesJoinAndTheNextIsToldTheHostIsFull) {
    Server server = makeServer();
    // With 16 passed to startServer, the fifteen joining machines get player indices 0 to 14 in
    // join order, and the host's own player, 15, is the sixteenth.
    const std::uint16_t port = startServer(*server, 16);
    ASSERT_NE(port, 0);
    std::vector<Client> clients;
    for (std::uint16_t i = 0; i < 15; ++i) {
        clients.push_back(makeClient());
        ASSERT_EQ(join(*server, *clients.back(), port), i);
        EXPECT_EQ(clients.back()->getOwnPlayerIndex(), i);
    }
    // The host's own player, getHostIdBase() + 1, is none of them.
    EXPECT_EQ(server->getHostIdBase() + 1, 15);

    Client refused = makeClient();
    // A successful connect only means the request went out; the refusal arrives as the first
    // event, ServerFull.
    ASSERT_TRUE(refused->connect("127.0.0.1", port, 0, 0, 1));
    const auto answer = next(*refused);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id(), NetEvent::ServerFull);
    EXPECT_FALSE(refused->isConnected());
    EXPECT_EQ(refused->getOwnPlayerIndex(), noPlayerId);
    // Draining each side for 50 ms shows that nothing else follows: no further event for the
    // refused machine and no new player at the host.
    EXPECT_TRUE(drain(*refused, 50ms).empty());
    EXPECT_TRUE(drain(*server, 50ms).empty()) << "a refused machine is no player";
    for (const Client& client : clients) EXPECT_TRUE(client->isConnected());
}

TEST(ZekorumCapacity, MachinesComingAndGoingCannotPileUpEventsWhileTheGameIsBusy) {
    zekorum::Tuning tuning;
    // With eventLimit 2, the host keeps at most two unread events for its game; a machine arriving
    // beyond that is told the host is full.
    tuning.eventLimit = 2;
    Server server = makeServer(tuning);
    const std::uint16_t port = startServer(*server);

    // A joins and leaves while the host's game takes nothing: two events wait.
    Client a = makeClient();
    ASSERT_TRUE(a->connect("127.0.0.1", port, 0, 0, 1));
    ASSERT_TRUE(accepted(*a));
    // A's NewConnection and PlayerDisconnected now fill both event slots, because nothing takes
    // events from the server.
    a->disconnect();

    Client b = makeClient();
    ASSERT_TRUE(b->connect("127.0.0.1", port, 0, 0, 1));
    const auto refused = next(*b);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->id(), NetEvent::ServerFull);

    const auto waiting = collect(*server, 2);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].id(), NetEvent::NewConnection);
    EXPECT_EQ(waiting[1].id(), NetEvent::PlayerDisconnected);
    // Once both waiting events are taken the queue is empty, and the next machine joins as player
    // 0, the index that A left free.
    EXPECT_FALSE(take(*server));
    Client c = makeClient();
    EXPECT_EQ(join(*server, *c, port), 0);
}

}  // namespace
