// The host's broadcast: player states and homing-bomb positions on their periods, and the map vote.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "world/character.h"
#include "world/homing_bomb.h"

namespace {

using Kinds = std::vector<int>;

constexpr std::uint16_t hostId = 15;

class BroadcastTest : public GameTest {
protected:
    // The host with player 0 in its round and player 1 waiting for the next.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_FALSE(startGame(ProgramRole::Server).loadMap(0));
        receive({NetEvent::NewConnection}, 0);
        receive({NetEvent::NewConnection}, 1);
        testServer().sent.clear();
    }
};

TEST_F(BroadcastTest, PlayerStatesGoToAllButTheirPlayerInTheFirstPassAfterEachPeriod) {
    Character* guest = game->getCharacter(0);
    guest->setPosition(3.0f, 0.2f);
    for (int pass = 1; pass <= 4; ++pass) {
        game->sendServerUpdates(0.1f);
        // Every second pass, and only for the players with a figure and a controller.
        EXPECT_EQ(hostMessageKinds(), pass % 2 == 0 ? (Kinds{26, 26}) : Kinds{}) << pass;
        if (pass % 2 == 1) continue;
        const SentMessage& hostState = testServer().sent[0];
        EXPECT_EQ(hostState.target, hostId);
        EXPECT_EQ(hostState.broadcast, 1);
        EXPECT_EQ(hostState.reliability, 1);
        const SentMessage& guestState = testServer().sent[1];
        EXPECT_EQ(guestState.target, 0);
        const auto state = readMessage<PlayerStateMessage>(guestState.bytes);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->playerId, 0);
        EXPECT_EQ(state->x, 3.0f);
        EXPECT_EQ(state->direction, DownLeft);
        EXPECT_EQ(state->moving, 0);
        testServer().sent.clear();
    }
    inspect().stateSendTimer() = 0.0f;
    game->sendServerUpdates(0.16f);
    EXPECT_EQ(hostMessageKinds(), (Kinds{26, 26})) << "at 0.16 s they go";
}

// A dead figure's state goes to every joining machine, its player's own as well, and says it
// stands: a joining machine walks neither its copy nor its own figure on past the host's place.
TEST_F(BroadcastTest, FigureThatDiedWalkingIsReportedStandingToEveryMachine) {
    // The guest walks and dies: its controller keeps the last report, which said it walks.
    const Rect& place = *game->getCharacter(0)->getPosition();
    receive(messageBytes(ClientStateMessage{.sendTime = timer.getTime(),
                                            .direction = DownRight,
                                            .moving = 1,
                                            .x = place.x,
                                            .y = place.y}),
            0);
    game->getCharacter(0)->kill();
    step();
    testServer().sent.clear();
    inspect().stateSendTimer() = 0.0f;
    game->sendServerUpdates(0.16f);
    ASSERT_EQ(hostMessageKinds(), (Kinds{26, 26}));
    EXPECT_EQ(testServer().sent[1].target, noPlayerId);
    EXPECT_EQ(testServer().sent[1].broadcast, 1);
    const auto state = readMessage<PlayerStateMessage>(testServer().sent[1].bytes);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->playerId, 0);
    EXPECT_EQ(state->direction, DownRight);
    EXPECT_EQ(state->moving, 0);
}

TEST_F(BroadcastTest, HomingPositionsGoOutAfterMoreThanHalfASecondWithOrWithoutBombs) {
    // Keep the states out of the way.
    auto homingOnly = [&](float seconds) {
        inspect().stateSendTimer() = -100.0f;
        game->sendServerUpdates(seconds);
    };
    homingOnly(0.5f);
    EXPECT_TRUE(testServer().sent.empty());
    homingOnly(0.01f);
    EXPECT_TRUE(testServer().sent.empty()) << "no homing bomb";
    EXPECT_EQ(inspect().homingSendTimer(), 0.0f);

    auto* bomb =
        new HomingBomb(Rect{4.5f, 0.5f, 0, 0}, DownRight, 2, 3.0f, 3.0f, game->getCharacter(0));
    game->registerNetworkObject(bomb, bomb->getId());
    game->addEntity(bomb);
    inspect().networkObjects()[900];  // an empty entry is passed over
    homingOnly(0.51f);
    ASSERT_EQ(hostMessageKinds(), (Kinds{33}));
    const auto position = readMessage<HomingPositionMessage>(testServer().sent[0].bytes);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->networkId, bomb->getId());
    EXPECT_EQ(position->x, 4.5f);
    EXPECT_EQ(testServer().sent[0].channel, 3);
}

TEST_F(BroadcastTest, MapChangesOnlyWhenEveryListedPlayerVotesForTheSameOtherMap) {
    const struct {
        std::vector<int> votes;  // of players 15, 0 and 1
        int mapAfter;
    } cases[] = {
        {{4, 4, 4}, 4},
        {{4, 4, 5}, 0},
        {{0, 0, 0}, 0},
        // The host's own vote is its map's: the joining players alone never switch.
        {{0, 4, 4}, 0},
    };
    for (const auto& c : cases) {
        inspect().reloadRequested() = false;
        inspect().currentMap() = 0;
        inspect().votes()[hostId] = static_cast<std::uint8_t>(c.votes[0]);
        inspect().votes()[0] = static_cast<std::uint8_t>(c.votes[1]);
        inspect().votes()[1] = static_cast<std::uint8_t>(c.votes[2]);
        game->sendServerUpdates(0.0f);
        EXPECT_EQ(inspect().currentMap(), c.mapAfter);
        EXPECT_EQ(inspect().reloadRequested(), c.mapAfter != 0);
    }
}

TEST_F(BroadcastTest, JoiningPlayersVoteIsCountedAndTheNextStepLoadsTheAgreedMap) {
    receive({NetEvent::PlayerDisconnected}, 1);
    receive(messageBytes(MapVoteMessage{.mapNumber = 3}), 0);
    inspect().votes()[hostId] = 3;
    game->sendServerUpdates(0.0f);
    step();
    EXPECT_EQ(inspect().currentMap(), 3);
    EXPECT_EQ(hostMessageKinds().front(), 22) << "the new round is announced";

    // With one listed player the votes are not looked at.
    receive({NetEvent::PlayerDisconnected}, 0);
    inspect().votes()[hostId] = 5;
    game->sendServerUpdates(0.0f);
    EXPECT_EQ(inspect().currentMap(), 3);
}

}  // namespace
