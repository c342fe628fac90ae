// A joining machine's side of play: the host's player states with their measured delays, the
// bombs it announces and later names by network id, hits and departures, and what a joining
// machine drops (values no host sends, bombs it does not hold, players without figures).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include "framework/trace_streams.h"
#include "game_fixture.h"
#include "world/character.h"
#include "world/dead_reckoning_controller.h"
#include "world/homing_bomb.h"
#include "world/powerup.h"
#include "world/thrown_bomb.h"
#include "world/virus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t hostId = 15;
constexpr std::uint8_t own = 1;
constexpr std::uint8_t other = 0;

class JoinTest : public GameTest {
protected:
    // This machine is player 1 in a round of the host, player 0 and itself on map 0, each figure
    // on the map's flat first row.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_FALSE(startGame(ProgramRole::Client).loadMap(0));
        testClient().connected = true;
        testClient().ownIndex = own;
        receive({NetEvent::ConnectionAccepted}, own);
        receive({22, 0, 3});
        receive(characterSpawnBytes(hostId, 8.0f, 0.1f, 0));
        receive(characterSpawnBytes(other, 2.0f, 0.1f, 0));
        receive(characterSpawnBytes(own, 5.0f, 0.1f, 0));
        ASSERT_TRUE(inspect().inGame());
        logPath = std::filesystem::temp_directory_path() /
                  ("pyrelle_outclient_" + std::to_string(getpid()) + ".txt");
        // The log is still open on the file of the program's start when no match has ended yet.
        clientLog.close();
        clientLog.open(logPath, std::ios::out | std::ios::trunc);
    }
    void TearDown() override {
        clientLog.close();
        std::filesystem::remove(logPath);
        GameTest::TearDown();
    }

    std::string loggedDelays() {
        clientLog.flush();
        std::ostringstream text;
        text << std::ifstream(logPath).rdbuf();
        return text.str();
    }

    Bytes playerState(std::uint8_t player, float x, std::uint8_t direction, std::uint8_t moving,
                      std::uint32_t ticksAgo) {
        return messageBytes(PlayerStateMessage{.sendTime = timer.getTime() - ticksAgo,
                                               .playerId = player,
                                               .x = x,
                                               .y = 0.1f,
                                               .direction = direction,
                                               .moving = moving});
    }

    Bytes newThrownBomb(std::uint16_t networkId, std::uint8_t owner, float x,
                        std::uint8_t direction = DownRight, float power = 0.5f) {
        return messageBytes(NewThrownBombMessage{.ownerId = owner,
                                                 .networkId = networkId,
                                                 .power = power,
                                                 .x = x,
                                                 .y = 0.1f,
                                                 .direction = direction,
                                                 .bombSize = 1,
                                                 .blastSize = 2});
    }

    Bytes newHomingBomb(std::uint16_t networkId, float x, std::uint8_t direction = DownRight,
                        float speed = 3.0f) {
        return messageBytes(NewHomingBombMessage{.networkId = networkId,
                                                 .x = x,
                                                 .y = 0.5f,
                                                 .direction = direction,
                                                 .blastSize = 2,
                                                 .fuse = 3.0f,
                                                 .speed = speed,
                                                 .targetId = own,
                                                 .ownerId = other});
    }

    std::filesystem::path logPath;
};

TEST_F(JoinTest, PlayerStateOfAnotherPlayerWalksItOnByTheMeasuredDelayAndLogsTheDelay) {
    Character* figure = game->getCharacter(other);
    const float speed = statsOf(figure).speed;
    receive(playerState(other, 3.0f, DownRight, 1, 1000));
    // 1000 ticks are 1.0 s, not 0.977 s.
    EXPECT_NEAR(figure->getPosition()->x, 3.0f + 1.0f * speed, 0.02f);
    EXPECT_EQ(figure->getDirection(), DownRight);
    auto* controller = dynamic_cast<DeadReckoningController*>(inspect().controllersById()[other]);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getDirection(), DownRight);
    EXPECT_EQ(controller->isMoving(), 1);

    // Standing: placed and turned, but it does not walk; the delay is logged all the same.
    receive(playerState(other, 2.5f, UpLeft, 0, 200));
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 2.5f);
    EXPECT_EQ(figure->getDirection(), UpLeft);
    EXPECT_EQ(controller->isMoving(), 0);

    std::istringstream lines(loggedDelays());
    float first = 0, second = 0;
    lines >> first >> second;
    EXPECT_NEAR(first, 1.0f, 0.005f);
    EXPECT_NEAR(second, 0.2f, 0.005f);
    EXPECT_TRUE((lines >> first).fail()) << "one line per message";
}

TEST_F(JoinTest, PlayerStateOfTheOwnPlayerOnlyMovesTheOwnFigure) {
    Character* figure = game->getCharacter(own);
    const int direction = figure->getDirection();
    receive(playerState(own, 6.0f, UpLeft, 1, 500));
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 6.0f);
    EXPECT_EQ(figure->getDirection(), direction);
    EXPECT_EQ(loggedDelays(), "");
}

// A figure stands where the host's state places it, over another figure too: the collisions of
// the updates that follow leave it there, as they leave every placed figure, until it walks. A
// walking figure is there walked on by the state's delay and by each update's step since. The
// host's correction of this machine's own figure places it the same way.
TEST_F(JoinTest, AFigureThatTheHostsStatePlacesOverAnotherStaysWhereTheHostHasIt) {
    const Rect& hosts = *game->getCharacter(hostId)->getPosition();
    const float overIt = hosts.x - 0.3f;
    // Where each figure starts, by player index (other 0, own 1).
    const float startOf[] = {game->getCharacter(other)->getPosition()->x,
                             game->getCharacter(own)->getPosition()->x};
    const struct {
        const char* name;
        std::uint8_t player;
        std::uint8_t moving;
        float walkedSeconds;
    } cases[] = {
        {"another player's figure, standing", other, 0, 0.0f},
        {"another player's figure, walking on into it", other, 1, 0.1f + 3 * stepSeconds},
        {"this machine's own figure", own, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t player : {other, own})
            receive(playerState(player, startOf[player], DownRight, 0, 0));
        step(2);
        Character* figure = game->getCharacter(c.player);
        ASSERT_FALSE(figure->collidesWith(game->getCharacter(hostId)));
        receive(playerState(c.player, overIt, DownRight, c.moving, 100));
        step(3);
        // Exactly there standing; walking, as far as the summed steps round (the clock stands
        // still, so the state's delay is the 100 ticks it was stamped with).
        EXPECT_NEAR(figure->getPosition()->x, overIt + c.walkedSeconds * statsOf(figure).speed,
                    c.moving ? 1e-4f : 0.0f);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, 0.1f);
        EXPECT_FLOAT_EQ(hosts.x, 7.925f) << "the host's figure stands";
    }
}

TEST_F(JoinTest, PlayerStatesThatNoHostSendsChangeNothing) {
    Character* figure = game->getCharacter(other);
    const Rect before = *figure->getPosition();
    receive(playerState(other, 3.0f, 4, 1, 0));
    receive(playerState(other, -3.0f, DownRight, 0, 0));
    receive(playerState(other, std::numeric_limits<float>::quiet_NaN(), DownRight, 0, 0));
    // A player without a figure: dropped, leaving only the empty entry of the lookup.
    receive(playerState(9, 3.0f, DownRight, 1, 0));
    EXPECT_EQ(figure->getPosition()->x, before.x);
    EXPECT_EQ(game->getCharacter(9), nullptr);
}

TEST_F(JoinTest, AnnouncedThrownBombCarriesTheHostsIdAndTakesItsBounce) {
    Character* owner = game->getCharacter(other);
    receive(newThrownBomb(40, other, 2.0f));
    auto* bomb = dynamic_cast<ThrownBomb*>(inspect().networkObjects()[40]);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->getId(), 40);
    EXPECT_EQ(game->getEntities().back().get(), bomb);
    EXPECT_FALSE(owner->canThrowBomb()) << "the owner's one bomb is out";

    // The host's bounce turns it back along its axis, flying from the bounce's start.
    step(3);
    const float before = bomb->getPosition()->x;
    receive(messageBytes(ThrownBombBounceMessage{
        .networkId = 40, .startX = before, .startY = 0.1f, .startZ = 1.5f, .age = 0.05f}));
    step(3);
    EXPECT_LT(bomb->getPosition()->x, before);

    // A homing bomb's messages under a thrown bomb's id change nothing.
    const float x = bomb->getPosition()->x;
    receive(messageBytes(HomingPositionMessage{.networkId = 40, .x = 9.0f, .y = 9.0f}));
    receive(messageBytes(HomingBombExplodedMessage{.networkId = 40, .tileColumn = 9}));
    EXPECT_EQ(bomb->getPosition()->x, x);
    EXPECT_EQ(inspect().networkObjects()[40], bomb);
}

TEST_F(JoinTest, AnnouncedHomingBombFollowsTheHostsPositionsAndExplodesOnItsWord) {
    Character* owner = game->getCharacter(other);
    const int homingBefore = statsOf(owner).numHoming;
    receive(newHomingBomb(7, 2.5f));
    auto* bomb = dynamic_cast<HomingBomb*>(inspect().networkObjects()[7]);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->getId(), 7);
    EXPECT_EQ(statsOf(owner).numHoming, homingBefore - 1);

    receive(messageBytes(HomingPositionMessage{.networkId = 7, .x = 4.5f, .y = 0.5f}));
    EXPECT_NEAR(bomb->getPosition()->x, 4.5f, 0.1f);

    const std::size_t entitiesBefore = game->getEntities().size();
    receive(messageBytes(HomingBombExplodedMessage{.networkId = 7, .tileColumn = 4, .tileRow = 0}));
    EXPECT_GT(game->getEntities().size(), entitiesBefore) << "the explosion's parts";
    EXPECT_EQ(inspect().networkObjects()[7], nullptr);
}

TEST_F(JoinTest, BombAnnouncementsThatNoHostSendsMakeNothing) {
    const Bytes cases[] = {
        newThrownBomb(1, other, 2.0f, 4),                 // no direction
        newThrownBomb(2, other, 40.0f),                   // off the map
        newThrownBomb(3, 9, 2.0f),                        // an owner without a figure
        newThrownBomb(9, other, 2.0f, DownRight, -1.0f),  // a power below zero
        newThrownBomb(10, other, 2.0f, DownRight, std::numeric_limits<float>::quiet_NaN()),
        newHomingBomb(4, 2.5f, 5),                // no direction
        newHomingBomb(5, -2.5f),                  // off the map
        newHomingBomb(6, 2.5f, DownRight, 0.0f),  // a speed that walks nowhere
        newHomingBomb(8, 2.5f, DownRight, std::numeric_limits<float>::quiet_NaN()),
    };
    const std::size_t entitiesBefore = game->getEntities().size();
    for (const Bytes& bytes : cases) receive(bytes);
    EXPECT_EQ(game->getEntities().size(), entitiesBefore);
    EXPECT_TRUE(game->getCharacter(other)->canThrowBomb());
}

TEST_F(JoinTest,
       EveryAnnouncedHitAndTheDepartureApplyToTheNamedFigureAndAreDroppedForAPlayerWithout) {
    Character* figure = game->getCharacter(other);
    const int hp = statsOf(figure).hp;
    receive(messageBytes(CharacterHitMessage{.playerId = other}));
    EXPECT_EQ(statsOf(figure).hp, hp - 1);
    // The host's next hit, once its invincibility has run out there, can arrive while the copy
    // here, started when the first hit arrived, still runs: the host has decided, and it counts.
    step(2);
    receive(messageBytes(CharacterHitMessage{.playerId = other}));
    EXPECT_EQ(statsOf(figure).hp, hp - 2);
    receive(messageBytes(CharacterHitMessage{.playerId = 200}));

    receive(messageBytes(PlayerLeftMessage{.playerId = other}));
    EXPECT_EQ(inspect().playerIds(), (std::vector<std::uint32_t>{hostId, own}));
    EXPECT_EQ(statsOf(figure).hp, 0);
    receive(messageBytes(PlayerLeftMessage{.playerId = 200}));
    EXPECT_EQ(inspect().playerIds(), (std::vector<std::uint32_t>{hostId, own}));
}

TEST_F(JoinTest, PowerupTakenGivesItsChangeOrItsVirusToTheNamedFigure) {
    // Map 0's second power-up place (number 1) holds an extra bomb.
    auto taken = [](std::uint8_t player, std::uint8_t number, std::uint8_t kind) {
        return messageBytes(
            PowerupTakenMessage{.playerId = player, .powerupIndex = number, .kind = kind});
    };
    Character* taker = game->getCharacter(other);
    ASSERT_NE(inspect().powerups()[1], nullptr);
    receive(taken(other, 1, NoInfection));
    EXPECT_EQ(statsOf(taker).maxBombs, 2);
    EXPECT_EQ(taker->getVirus(), nullptr);
    // A number without a power-up, or a taker without a figure: nothing.
    receive(taken(other, 200, NoInfection));
    receive(taken(9, 2, NoInfection));
    EXPECT_EQ(statsOf(taker).maxBombs, 2);

    receive(taken(own, 0, Frailty));
    EXPECT_TRUE(Virus::isOfKind(game->getCharacter(own)->getVirus(), Frailty));
    EXPECT_EQ(statsOf(game->getCharacter(own)).bombSize, 1) << "the virus instead of the change";
}

TEST_F(JoinTest, InfectionGivesTheNamedFigureTheVirusEndingOneThatItStillCarriesHere) {
    Character* figure = game->getCharacter(other);
    const float speed = statsOf(figure).speed;
    receive(messageBytes(InfectionMessage{.playerId = other, .virusKind = Slowdown}));
    EXPECT_TRUE(Virus::isOfKind(figure->getVirus(), Slowdown));
    EXPECT_FLOAT_EQ(statsOf(figure).speed, Virus::slowSpeed);

    receive(messageBytes(InfectionMessage{.playerId = other, .virusKind = Frailty}));
    EXPECT_TRUE(Virus::isOfKind(figure->getVirus(), Frailty));
    EXPECT_FLOAT_EQ(statsOf(figure).speed, speed) << "the slowdown has ended";
    receive(messageBytes(InfectionMessage{.playerId = 9, .virusKind = Frailty}));
    EXPECT_EQ(game->getCharacter(9), nullptr);
}

TEST_F(JoinTest, RequestsMeantForTheHostAreIgnoredHere) {
    const std::size_t entitiesBefore = game->getEntities().size();
    receive(messageBytes(ThrowRequestMessage{.power = 0.5f}), other);
    receive(messageBytes(HomingRequestMessage{.targetId = own}), other);
    receive(messageBytes(MapVoteMessage{.mapNumber = 4}), other);
    EXPECT_EQ(game->getEntities().size(), entitiesBefore);
    EXPECT_TRUE(testClient().sent.empty());
    EXPECT_EQ(inspect().votes()[other], 0);
}

}  // namespace
