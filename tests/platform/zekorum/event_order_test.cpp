// A joining machine whose connection ends: its game takes the messages that came before, then the
// event that says why, and the machine counts as connected until the game has taken that event.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "relay.h"

using namespace nettest;

namespace {

const std::vector<std::uint8_t> state = {21, 7};

void expectConnectedUntilTheEvent(ZekClientInterface& client, std::uint8_t event) {
    EXPECT_TRUE(client.isConnected());
    const auto first = next(client);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes, state);
    EXPECT_TRUE(client.isConnected()) << "the event that ends the connection still waits";
    const auto last = next(client);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->id(), event);
    EXPECT_EQ(last->sender, 15);
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(next(client, 20ms));
}

TEST(ZekorumEventOrder, AKickedMachineIsConnectedUntilItsGameTakesTheKick) {
    zekorum::Tuning tuning;
    tuning.queueLimitBytes = 2048;  // each 100-byte message counts 164: twelve fit
    Server server = makeServer(tuning);
    const std::uint16_t port = startServer(*server);
    Client client = makeClient();
    ASSERT_EQ(join(*server, *client, port), 0);
    server->send(state.data(), 2, 0, 2, 0, noPlayerId, 1, 0);
    std::this_thread::sleep_for(100ms);  // the message arrives

    // The machine sends faster than the host's game, which takes nothing meanwhile, takes its
    // messages: the host drops it, and the kick reaches the machine.
    const std::vector<std::uint8_t> bulk(100, 28);
    for (int i = 0; i < 20; ++i) client->send(bulk.data(), 100, 0, 2, 0);
    std::this_thread::sleep_for(400ms);
    const auto atHost = collect(*server, 13);
    ASSERT_EQ(atHost.size(), 13u);
    EXPECT_EQ(atHost.back().id(), NetEvent::ConnectionLost);

    expectConnectedUntilTheEvent(*client, NetEvent::Kicked);
}

TEST(ZekorumEventOrder, AMachineWhoseHostVanishesIsConnectedUntilItsGameTakesTheLoss) {
    Server server = makeServer(lossTuning());
    const std::uint16_t port = startServer(*server);
    Relay relay(port);
    Client client = makeClient(lossTuning());
    ASSERT_EQ(join(*server, *client, relay.port()), 0);
    server->send(state.data(), 2, 0, 2, 0, noPlayerId, 1, 0);
    std::this_thread::sleep_for(100ms);  // the message arrives

    relay.cut();
    // Each end finds the other gone after the loss timeout.
    const auto lost = next(*server);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->id(), NetEvent::ConnectionLost);
    std::this_thread::sleep_for(200ms);

    expectConnectedUntilTheEvent(*client, NetEvent::ConnectionLost);
}

}  // namespace
