#include "match/network_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fake_zekorum.h"

namespace {

// The registry and the counter are the program's own; each test starts a run afresh.
class NetworkObjectTest : public ::testing::Test {
protected:
    void SetUp() override { nextNetworkId = 0; }
    void TearDown() override { EXPECT_EQ(networkObjectRegistry.size(), 0u); }

    void becomeJoiningMachine() {
        network.server.running = false;
        network.client.connected = true;
    }

    FakeNetwork network;
};

TEST_F(NetworkObjectTest, HostHandsOutRisingIdsAndNeverReusesThemWithinARun) {
    for (bool serverRuns : {true, false}) {  // the host, and the local program
        nextNetworkId = 0;
        network.server.running = serverRuns;
        auto first = std::make_unique<NetworkObject>();
        auto second = std::make_unique<NetworkObject>();
        EXPECT_EQ(first->getId(), 0);
        EXPECT_EQ(second->getId(), 1);
        EXPECT_EQ(networkObjectRegistry.find(1), second.get());
        first.reset();
        second.reset();
        EXPECT_EQ(networkObjectRegistry.size(), 0u);
        NetworkObject third;
        EXPECT_EQ(third.getId(), 2);
    }
}

TEST_F(NetworkObjectTest, CounterWrapsPastNoIdAndPassesOverIdsInUse) {
    NetworkObject heldSinceStart;  // id 0, still in play when the counter comes round
    nextNetworkId = 65533;
    NetworkObject a, b, c;
    EXPECT_EQ(a.getId(), 65533);
    EXPECT_EQ(b.getId(), 65534);
    EXPECT_EQ(c.getId(), 1);
    EXPECT_EQ(nextNetworkId, 2);
    EXPECT_EQ(networkObjectRegistry.find(noNetworkId), nullptr);
}

TEST_F(NetworkObjectTest, JoiningMachineWaitsForTheHostsId) {
    becomeJoiningMachine();
    NetworkObject bomb;
    EXPECT_EQ(bomb.getId(), noNetworkId);
    EXPECT_EQ(networkObjectRegistry.size(), 0u);
    EXPECT_EQ(nextNetworkId, 0);
    bomb.setId(noNetworkId);
    EXPECT_EQ(bomb.getId(), noNetworkId);
    EXPECT_EQ(networkObjectRegistry.size(), 0u);
    bomb.setId(40);
    EXPECT_EQ(bomb.getId(), 40);
    EXPECT_EQ(networkObjectRegistry.find(40), &bomb);
    bomb.setId(41);
    EXPECT_EQ(networkObjectRegistry.find(40), nullptr);
    EXPECT_EQ(networkObjectRegistry.find(41), &bomb);
    EXPECT_EQ(networkObjectRegistry.size(), 1u);
}

// The host's id goes to the new bomb; the stale holder loses it and its destruction leaves the
// new holder's entry alone.
TEST_F(NetworkObjectTest, TakingAnIdEvictsTheStaleHolder) {
    becomeJoiningMachine();
    auto stale = std::make_unique<NetworkObject>();
    stale->setId(7);
    NetworkObject fresh;
    fresh.setId(9);
    fresh.setId(7);
    EXPECT_EQ(networkObjectRegistry.find(7), &fresh);
    EXPECT_EQ(networkObjectRegistry.find(9), nullptr);
    EXPECT_EQ(stale->getId(), noNetworkId);
    stale.reset();
    EXPECT_EQ(networkObjectRegistry.find(7), &fresh);
    EXPECT_EQ(fresh.getId(), 7);
}

TEST_F(NetworkObjectTest, AnEvictedObjectKeepsItsLastIdWhereThisMachineHandsOutIds) {
    NetworkObject stale;  // id 0
    NetworkObject fresh;  // id 1
    fresh.setId(0);
    EXPECT_EQ(stale.getId(), 0);
    EXPECT_EQ(networkObjectRegistry.find(0), &fresh);
    EXPECT_EQ(networkObjectRegistry.find(1), nullptr);
    // Regaining an id re-registers the evicted object and evicts the other in turn.
    stale.setId(0);
    EXPECT_EQ(networkObjectRegistry.find(0), &stale);
    EXPECT_EQ(networkObjectRegistry.size(), 1u);
}

}  // namespace
