// The fixed step: the walks over the world's lists, the collision pass, the end of a round and the
// connection limits of a joining machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "world/character.h"
#include "world/end_game.h"
#include "world/entity.h"

namespace {

using Log = std::vector<std::string>;

// An entity that writes down its updates, collision questions, reactions and deletion.
class Probe : public Entity {
public:
    Probe(std::string name, Log& log, float x, float y, bool removed = false)
        : Entity(Rect{x, y, 1.0f, 1.0f}, 0), name(std::move(name)), log(log), removed(removed) {
        height = 1.0f;
    }
    ~Probe() override { log.push_back("delete " + name); }

    bool update(float) override {
        log.push_back("update " + name);
        if (appended) game->addEntity(appended);
        appended = nullptr;
        return removed;
    }
    bool collidesWith(Entity* other) override {
        log.push_back(name + " asks " + static_cast<Probe*>(other)->name);
        return Entity::collidesWith(other);
    }
    void onCollision(Entity* other) override {
        log.push_back(name + " hit by " + static_cast<Probe*>(other)->name);
    }
    void draw(const float*) override {}

    std::string name;
    Log& log;
    bool removed;
    // Handed to the match during this entity's next update.
    Probe* appended = nullptr;
};

TEST_F(GameTest, StepUpdatesAppendedEntitiesInTheSameWalkAndTestsEachPairOnceFromTheEarlier) {
    // The host alone: no figures, and no round can end.
    Game& match = startGame(ProgramRole::Server);
    Log log;
    auto* a = new Probe("A", log, 0.0f, 0.0f);
    auto* b = new Probe("B", log, 0.5f, 0.5f);
    auto* c = new Probe("C", log, 0.2f, 0.2f, true);
    a->appended = new Probe("D", log, 5.0f, 5.0f);
    match.addEntity(a);
    match.addEntity(b);
    match.addEntity(c);

    match.update(stepSeconds);
    EXPECT_EQ(log, (Log{"update A", "update B", "update C", "delete C", "update D", "A asks B",
                        "A hit by B", "B hit by A", "A asks D", "B asks D"}));
    EXPECT_EQ(match.getEntities().size(), 3u);
    log.clear();
    match.clearWorld();
    EXPECT_EQ(log, (Log{"delete A", "delete B", "delete D"}));
}

TEST_F(GameTest, RoundEndsThe313thStepAfterAFigureDiedAndTheNextStepReloadsTheMap) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(5));
    Character* survivor = match.getCharacter(0);
    match.getCharacter(1)->kill();

    step();
    ASSERT_EQ(inspect().logics().size(), 1u);
    EXPECT_NE(dynamic_cast<EndGame*>(inspect().logics().front().get()), nullptr);
    step(312);
    EXPECT_EQ(inspect().logics().size(), 1u) << "one EndGame per round";
    EXPECT_FALSE(inspect().reloadRequested());
    EXPECT_EQ(inspect().wins()[0], 0);

    step();
    EXPECT_TRUE(inspect().reloadRequested());
    EXPECT_TRUE(inspect().logics().empty());
    EXPECT_EQ(inspect().wins()[0], 1);
    EXPECT_EQ(match.getCharacter(0), survivor);

    step();
    EXPECT_FALSE(inspect().reloadRequested());
    EXPECT_EQ(inspect().currentMap(), 5);
    ASSERT_NE(match.getCharacter(1), nullptr);
    EXPECT_FALSE(match.getCharacter(1)->isDead());
    EXPECT_TRUE(inspect().logics().empty());
}

TEST_F(GameTest, HostAloneNeverEndsItsRound) {
    Game& match = startGame(ProgramRole::Server);
    ASSERT_FALSE(match.loadMap(0));
    match.getCharacter(15)->kill();
    step(400);
    EXPECT_TRUE(inspect().logics().empty());
    EXPECT_FALSE(inspect().reloadRequested());
}

TEST_F(GameTest, JoiningMachineWithoutAnAnswerEndsInThe313thStep) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    EXPECT_EQ(failureOf([&] { step(312); }), "");
    EXPECT_EQ(failureOf([&] { step(); }),
              "Failed to connect to specified IP (No response received in 5 seconds).  Restart "
              "client application to try again.");
}

TEST_F(GameTest, JoiningMachineThatFellBehindTakesTheHostsAnswerBeforeItGivesUpConnecting) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    // A stalled pass runs six seconds of steps before it takes its packets; the host's acceptance
    // came meanwhile, and the machine waits for its first round from then on.
    testClient().connected = true;
    testClient().packets.add({NetEvent::ConnectionAccepted}, 1);
    EXPECT_EQ(failureOf([&] { step(384); }), "");
    EXPECT_EQ(failureOf([&] { step(384); }), "");
}

TEST_F(GameTest, ConnectedJoiningMachineEndsAfterTenSecondsWithoutAGamePacket) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    joinRound(1, 0, {15, 1});
    step(600);
    // A message the game ignores is a sign of life all the same.
    receive({20});
    EXPECT_EQ(failureOf([&] { step(625); }), "");
    EXPECT_EQ(failureOf([&] { step(); }),
              "Server is not responding - no game packets have been received for 10 seconds.  "
              "This is tantamount to disconnection.");
}

TEST_F(GameTest, JoiningMachineThatFellBehindTakesTheWaitingPacketsBeforeItGivesUp) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    joinRound(1, 0, {15, 1});
    // A stalled pass runs eleven seconds of steps before it takes its packets; one came meanwhile.
    testClient().packets.add({20}, 0);
    EXPECT_EQ(failureOf([&] { step(690); }), "");
    EXPECT_LT(inspect().silenceTime(), 2.0f);
    // With none waiting, the silence ends it.
    EXPECT_EQ(failureOf([&] { step(690); }),
              "Server is not responding - no game packets have been received for 10 seconds.  "
              "This is tantamount to disconnection.");
}

TEST_F(GameTest, JoiningMachineWaitingForItsFirstRoundWatchesNoConnection) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    testClient().connected = true;
    receive({NetEvent::ConnectionAccepted});
    EXPECT_EQ(failureOf([&] { step(700); }), "");
    testClient().connected = false;
    EXPECT_EQ(failureOf([&] { step(); }), "");
}

TEST_F(GameTest, JoiningMachineLosingTheHostEndsButLeavingOnPurposeIsNoFailure) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    joinRound(1, 0, {15, 1});
    testClient().connected = false;
    EXPECT_EQ(failureOf([&] { step(); }), "Disconnected from server");

    testClient().connected = true;
    pushKey(SDL_SCANCODE_ESCAPE, true);
    // The main loop's pass: the step whose input asks to quit shuts the network down, and the
    // steps left in the same pass still run.
    match.update(stepSeconds);
    ASSERT_TRUE(match.handleInput(stepSeconds));
    match.shutdownNetwork();
    EXPECT_EQ(testClient().disconnects, 1);
    EXPECT_EQ(failureOf([&] { step(3); }), "");
}

}  // namespace
