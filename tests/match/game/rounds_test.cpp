// Building a round in each of the three roles, a joining machine's copy of the host's round, new
// players on the host, and the score at the end of a round.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game_fixture.h"
#include "world/character.h"
#include "world/client_keyboard_controller.h"
#include "world/dead_reckoning_controller.h"
#include "world/keyboard_controller.h"
#include "world/map.h"
#include "world/non_dedicated_server_controller.h"

namespace {

using Ids = std::vector<std::uint32_t>;
using Kinds = std::vector<int>;
using Bytes = std::vector<std::uint8_t>;

// The host's own player: the fake library's host id base 14, plus one.
constexpr std::uint32_t hostId = 15;

// A figure stands centred on a spawn point, which lies at 0.495 into its tile.
void expectOnSpawnPoint(Character* figure) {
    ASSERT_NE(figure, nullptr);
    const Point centre = figure->getPosition()->getCenter();
    // Only the fractional part of the centre is checked, so a centre at 3.495 passes on any tile.
    EXPECT_NEAR(centre.x - std::floor(centre.x), 0.495f, 1e-4f);
    EXPECT_NEAR(centre.y - std::floor(centre.y), 0.495f, 1e-4f);
}

TEST_F(GameTest, LocalRoundPlacesPlayersZeroAndOneAndTheKeyboardDrivesOnlyPlayerZero) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(4));
    auto state = inspect();
    EXPECT_EQ(state.playerIds(), (Ids{0, 1}));
    EXPECT_EQ(state.currentMap(), 4);
    Character* first = match.getCharacter(0);
    Character* second = match.getCharacter(1);
    expectOnSpawnPoint(first);
    expectOnSpawnPoint(second);
    EXPECT_EQ(first->getColour(), 0);
    EXPECT_EQ(second->getColour(), 1);
    EXPECT_EQ(first->getHomingTarget(), second);
    EXPECT_EQ(second->getHomingTarget(), first);
    // Each local player's vote starts on the map that was loaded.
    EXPECT_EQ(state.votes(), (std::map<std::int32_t, std::uint8_t>{{0, 4}, {1, 4}}));
    ASSERT_EQ(state.controllers().size(), 1u);
    EXPECT_NE(dynamic_cast<KeyboardController*>(state.controllers().front().get()), nullptr);
    // The keyboard controller is kept only in the plain list, and no controller is listed by
    // player id.
    EXPECT_TRUE(state.controllersById().empty());
    EXPECT_TRUE(testServer().sent.empty());
}

TEST_F(GameTest, HostAloneAnnouncesItsRoundAndDrivesItsFigureWithTheServerController) {
    Game& match = startGame(ProgramRole::Server);
    // The host listens on the port the joining machine later connects to, with room for 16
    // players.
    EXPECT_EQ(testServer().startedOnPort, 45236);
    EXPECT_EQ(testServer().startedWithPlayers, 16);
    EXPECT_EQ(inspect().playerIds(), (Ids{hostId}));
    EXPECT_TRUE(inspect().inGame());

    ASSERT_FALSE(match.loadMap(2));
    EXPECT_EQ(hostMessageKinds(), (Kinds{22, 23}));
    const SentMessage& roundStart = testServer().sent[0];
    // The bytes after 22 follow the round: map 2 and one listed player here, and map 1 with two
    // players after a join.
    EXPECT_EQ(roundStart.bytes, (Bytes{22, 2, 1}));
    EXPECT_EQ(roundStart.target, 0xffff);
    EXPECT_EQ(roundStart.reliability, 3);
    const SentMessage& spawn = testServer().sent[1];
    EXPECT_EQ(spawn.bytes[1], hostId);
    // The four bytes from offset 10 of the spawn message are read as a float in the machine's byte
    // order.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(std::array{spawn.bytes[10], spawn.bytes[11],
                                                    spawn.bytes[12], spawn.bytes[13]}),
                    0.35f);
    Character* own = match.getCharacter(hostId);
    expectOnSpawnPoint(own);
    // A host alone has no other figure to aim homing bombs at.
    EXPECT_EQ(own->getHomingTarget(), nullptr);
    EXPECT_NE(dynamic_cast<NonDedicatedServerController*>(inspect().controllersById()[hostId]),
              nullptr);
    EXPECT_EQ(inspect().controllers().size(), 1u);
}

TEST_F(GameTest, NewConnectionsRestartTheRoundOnlyWhileAtMostTwoPlayersAreListed) {
    Game& match = startGame(ProgramRole::Server);
    ASSERT_FALSE(match.loadMap(1));
    testServer().sent.clear();

    receive({NetEvent::NewConnection}, 0);
    EXPECT_EQ(inspect().playerIds(), (Ids{hostId, 0}));
    // The first join sends kind 20, then restarts the round with a round start and one spawn for
    // each of the two players.
    EXPECT_EQ(hostMessageKinds(), (Kinds{20, 22, 23, 23}));
    EXPECT_EQ(testServer().sent[1].bytes, (Bytes{22, 1, 2}));
    Character* own = match.getCharacter(hostId);
    Character* newcomer = match.getCharacter(0);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(own->getHomingTarget(), newcomer);
    EXPECT_EQ(newcomer->getHomingTarget(), own);
    auto* remote = dynamic_cast<DeadReckoningController*>(inspect().controllersById()[0]);
    ASSERT_NE(remote, nullptr);
    // The new player's dead-reckoning controller starts standing, facing DownLeft.
    EXPECT_EQ(remote->getDirection(), DownLeft);
    EXPECT_EQ(remote->isMoving(), 0);

    testServer().sent.clear();
    receive({NetEvent::NewConnection}, 1);
    EXPECT_EQ(inspect().playerIds(), (Ids{hostId, 0, 1}));
    // With three players listed only kind 20 goes out: the round is not restarted, player 1 gets
    // no figure and player 0 keeps its figure.
    EXPECT_EQ(hostMessageKinds(), (Kinds{20}));
    EXPECT_EQ(match.getCharacter(1), nullptr);
    EXPECT_EQ(match.getCharacter(0), newcomer);
}

// The figures of the round: no two overlap, and each one walks when it is walked alone for a few
// steps in each direction through the match's update, whose collisions hold it to the others.
void expectApartAndEachWalks(Game& match, GameInspector state) {
    std::vector<Character*> figures;
    for (const auto& [id, figure] : state.characters())
        if (figure) figures.push_back(figure);
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j)
            EXPECT_FALSE(figures[i]->collidesWith(figures[j])) << "figures " << i << " and " << j;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        Character* figure = figures[i];
        float farthest = 0.0f;
        for (int direction : {UpLeft, UpRight, DownRight, DownLeft}) {
            const Rect start = *figure->getPosition();
            for (int step = 0; step < 10; ++step) {
                // The figure is moved and then the whole match is updated, so the update's
                // collisions can push it back.
                figure->move(direction, stepSeconds, false);
                match.update(stepSeconds);
            }
            const Rect& end = *figure->getPosition();
            // Distance is measured as |dx| + |dy|, and the best of the four directions must exceed
            // 0.2.
            farthest = std::max(farthest, std::abs(end.x - start.x) + std::abs(end.y - start.y));
            // The figure is put back after each direction, so every direction starts from the same
            // place.
            figure->setPosition(start.x, start.y);
        }
        EXPECT_GT(farthest, 0.2f) << "figure " << i;
    }
}

// Runs the work in a folder whose only map, map 0, is the text, and comes back to the run
// directory with the game's data.
void withMapZero(const std::string& text, const std::function<void()>& work) {
    const std::filesystem::path runDirectory = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pyrelle-one-map";
    std::filesystem::create_directories(folder / "maps");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder changes.
    std::ofstream(folder / "maps/map0.map") << text;
    std::filesystem::current_path(folder);
    work();
    std::filesystem::current_path(runDirectory);
}

// Every figure starts on free ground: on the map's spawn points, and beyond them on free ground
// near them, for as many players as a host lists and for maps with too few spawn points or none.
TEST_F(GameTest, EveryFigureStartsOnFreeGroundAndWalks) {
    const struct {
        const char* name;
        std::uint32_t players;
    } hosts[] = {{"five players on map 0", 5}, {"sixteen players on map 0", 16}};
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.name);
        Game& match = startGame(ProgramRole::Server);
        Ids ids{hostId};
        // For five players this gives {15, 0, 1, 2, 3}: the host and then ids counting up from 0.
        for (std::uint32_t id = 0; id + 1 < host.players; ++id) ids.push_back(id);
        // The list is written before loadMap so that the round builds a figure for every id.
        inspect().playerIds() = ids;
        ASSERT_FALSE(match.loadMap(0));
        EXPECT_EQ(inspect().characters().size(), host.players);
        expectApartAndEachWalks(match, inspect());
        endGame();
    }
    const struct {
        const char* name;
        const char* map;
    } locals[] = {{"one spawn point", "3 3\n0 0 1 - 0 0 0 1 - 0 0 0 1 - 0\n"
                                      "0 0 1 - 0 0 0 1 S 0 0 0 1 - 0\n"
                                      "0 0 1 - 0 0 0 1 - 0 0 0 1 - 0\n"},
                  {"no spawn point", "3 3\n0 0 1 - 0 0 0 1 - 0 0 0 1 - 0\n"
                                     "0 0 1 - 0 0 0 1 - 0 0 0 1 - 0\n"
                                     "0 0 1 - 0 0 0 1 - 0 0 0 1 - 0\n"}};
    for (const auto& local : locals) {
        SCOPED_TRACE(local.name);
        // Each map is swapped in as map 0, so a local round must still place its two figures when
        // the map has one spawn point or none.
        withMapZero(local.map, [&] {
            Game& match = startGame(ProgramRole::Local);
            ASSERT_FALSE(match.loadMap(0));
            EXPECT_EQ(inspect().characters().size(), 2u);
            expectApartAndEachWalks(match, inspect());
            endGame();
        });
    }
}

TEST_F(GameTest, HostThatCannotStartItsServerEndsWithItsMessage) {
    // The test server refuses to start, and the match must stop with this exact message.
    TestServer::startWorks = false;
    EXPECT_EQ(failureOf([&] { startGame(ProgramRole::Server); }),
              "The server did not start properly");
}

TEST_F(GameTest, JoiningMachineConnectsFromItsClientPortAndWaitsOnTheStartingMap) {
    const struct {
        const char* config;
        const char* address;
        int localPort;
    } cases[] = {
        {"", "127.0.0.1", 45241},
        {"[Network]\nclientNum=2\nconnectIP=192.0.2.7\nlocalGame=1\n", "192.0.2.7", 45242},
    };
    for (const auto& c : cases) {
        Game& match = startGame(ProgramRole::Client, c.config);
        EXPECT_EQ(testClient().connectAddress, c.address);
        EXPECT_EQ(testClient().connectPort, 45236);
        EXPECT_EQ(testClient().connectLocalPort, c.localPort);
        EXPECT_TRUE(inspect().tryingToConnect());
        EXPECT_TRUE(inspect().playerIds().empty());

        // A client loads the map but builds no figures or controllers until the host's round
        // arrives.
        ASSERT_FALSE(match.loadMap(0));
        EXPECT_NE(match.getMap(), nullptr);
        EXPECT_TRUE(inspect().characters().empty());
        EXPECT_TRUE(inspect().controllers().empty());
        EXPECT_FALSE(inspect().inGame());
        endGame();
    }
}

TEST_F(GameTest, JoiningMachineBeginsTheRoundWithTheLastAnnouncedFigure) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    testClient().connected = true;
    testClient().ownIndex = 1;
    receive({NetEvent::ConnectionAccepted}, 1);
    EXPECT_FALSE(inspect().tryingToConnect());

    // Map 3 is announced with three players, so the round begins only once the third spawn has
    // been received.
    receive({22, 3, 3});
    EXPECT_EQ(inspect().currentMap(), 3);
    receive(characterSpawnBytes(hostId, 2.0f, 3.0f, 7));
    receive(characterSpawnBytes(1, 5.0f, 3.0f, 0));
    EXPECT_FALSE(inspect().inGame());
    EXPECT_TRUE(inspect().controllers().empty());

    receive(characterSpawnBytes(0, 8.0f, 3.0f, 0));
    EXPECT_TRUE(inspect().inGame());
    EXPECT_EQ(inspect().playerIds(), (Ids{hostId, 1, 0}));
    // A figure spawned at x 8.0 has its centre at 8.175.
    EXPECT_FLOAT_EQ(match.getCharacter(0)->getPosition()->getCenter().x, 8.175f);
    EXPECT_EQ(match.getCharacter(1)->getColour(), 1);
    EXPECT_EQ(match.getCharacter(hostId)->getHomingTarget(), nullptr);
    auto& byId = inspect().controllersById();
    // Each other player gets a dead-reckoning controller, and this machine's own controller is the
    // last of the three in the list.
    EXPECT_EQ(byId.size(), 2u);
    EXPECT_NE(dynamic_cast<DeadReckoningController*>(byId[hostId]), nullptr);
    EXPECT_NE(dynamic_cast<DeadReckoningController*>(byId[0]), nullptr);
    ASSERT_NE(inspect().ownController(), nullptr);
    EXPECT_EQ(inspect().controllers().size(), 3u);
    EXPECT_EQ(inspect().controllers().back().get(), inspect().ownController());
}

TEST_F(GameTest, JoiningMachineWithoutTheAnnouncedMapEndsWithItsMessage) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    EXPECT_EQ(failureOf([&] {
                  receive({22, 42, 2});
              }),
              "Error loading the starting map as Client.");
    // The announced map number is stored before the load fails.
    EXPECT_EQ(inspect().currentMap(), 42);
}

TEST_F(GameTest, MapThatCannotBeLoadedLeavesTheRoundAsItWas) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(0));
    Map* map = match.getMap();
    Character* figure = match.getCharacter(0);
    // loadMap returns true on failure, and the old map, number and figure all stay in place.
    EXPECT_TRUE(match.loadMap(42));
    EXPECT_EQ(inspect().currentMap(), 0);
    EXPECT_EQ(match.getMap(), map);
    EXPECT_EQ(match.getCharacter(0), figure);
}

TEST_F(GameTest, HostTakesNoRoundAnnouncementFromAJoiningMachine) {
    Game& match = startGame(ProgramRole::Server);
    ASSERT_FALSE(match.loadMap(0));
    Character* own = match.getCharacter(hostId);
    // Both the round start and the spawn come from connection 0, and the host ignores them.
    receive({22, 5, 1}, 0);
    receive(characterSpawnBytes(0, 1.0f, 1.0f, 0), 0);
    EXPECT_EQ(inspect().currentMap(), 0);
    EXPECT_EQ(inspect().playerIds(), (Ids{hostId}));
    EXPECT_EQ(match.getCharacter(hostId), own);
}

TEST_F(GameTest, EndOfRoundScoresEachSurvivorAndAsksForTheMapAgain) {
    const struct {
        int winsBefore;
        bool secondDies;
        bool firstDies;
        int firstWinsAfter;
        int secondWinsAfter;
    } cases[] = {
        {3, true, false, 4, 0},
        {99, true, false, 0, 0},
        {3, true, true, 3, 0},
        {3, false, false, 4, 1},
    };
    for (const auto& c : cases) {
        Game& match = startGame(ProgramRole::Local);
        ASSERT_FALSE(match.loadMap(0));
        inspect().wins()[0] = c.winsBefore;
        if (c.firstDies) match.getCharacter(0)->kill();
        if (c.secondDies) match.getCharacter(1)->kill();
        // One step runs after the kills so that they take effect before the round is scored.
        step();
        match.endRound();
        EXPECT_TRUE(inspect().reloadRequested());
        EXPECT_EQ(inspect().wins()[0], c.firstWinsAfter) << c.winsBefore;
        EXPECT_EQ(inspect().wins()[1], c.secondWinsAfter) << c.winsBefore;
        endGame();
    }
}

TEST_F(GameTest, JoiningMachineCountsTheWinsThatTheHostAnnounces) {
    // The host's figure outlives this machine's; the host's next round comes before or after this
    // machine's own end of the round.
    for (const bool scoredHere : {false, true}) {
        Game& match = startGame(ProgramRole::Client);
        ASSERT_FALSE(match.loadMap(0));
        // This client is player 1 next to the host and is killed, so the host's figure survives.
        joinRound(1, 0, {hostId, 1});
        match.getCharacter(1)->kill();
        step();
        if (scoredHere) match.endRound();
        receive({22, 0, 2});
        receive(characterSpawnBytes(hostId, 2.0f, 3.0f, 1));
        receive(characterSpawnBytes(1, 5.0f, 3.0f, 0));
        // The host's win is counted exactly once, whether this machine ended the round itself or
        // not.
        EXPECT_EQ(inspect().wins()[hostId], 1) << scoredHere;
        EXPECT_EQ(inspect().wins()[1], 0) << scoredHere;
        endGame();
    }
}

TEST_F(GameTest, ClearingTheWorldKeepsWinsAndPlayersAndEmptiesTheIndexes) {
    Game& match = startGame(ProgramRole::Server);
    ASSERT_FALSE(match.loadMap(0));
    inspect().wins()[hostId] = 2;
    // Clearing removes the map, figures, votes, controllers and entities, but keeps the wins, the
    // player list and the map number.
    match.clearWorld();
    auto state = inspect();
    EXPECT_EQ(state.wins()[hostId], 2);
    EXPECT_EQ(state.playerIds(), (Ids{hostId}));
    EXPECT_EQ(state.currentMap(), 0);
    EXPECT_EQ(match.getMap(), nullptr);
    EXPECT_TRUE(state.characters().empty());
    EXPECT_TRUE(state.votes().empty());
    EXPECT_TRUE(state.controllersById().empty());
    EXPECT_TRUE(state.controllers().empty());
    EXPECT_TRUE(match.getEntities().empty());
}

TEST_F(GameTest, NextLivingPlayerGoesRoundAndSkipsTheMissingAndTheDead) {
    Game& match = startGame(ProgramRole::Server);
    ASSERT_FALSE(match.loadMap(0));
    receive({NetEvent::NewConnection}, 0);
    receive({NetEvent::NewConnection}, 1);
    receive({NetEvent::NewConnection}, 2);
    // Players 15 and 0 have figures, 1 and 2 joined during the round.
    EXPECT_EQ(match.nextAlivePlayerIndex(1), 0);
    EXPECT_EQ(match.nextAlivePlayerIndex(0), 1);
    EXPECT_EQ(match.nextAlivePlayerIndex(3), 0);
    match.getCharacter(0)->kill();
    step();
    // Once player 0 is dead, the search from index 0 finds only the host, at index 0 again.
    EXPECT_EQ(match.nextAlivePlayerIndex(0), 0);
    EXPECT_EQ(match.getCharacter(7), nullptr);
    // Looking up id 7 finds no figure but leaves an empty entry for it in the characters map.
    EXPECT_EQ(inspect().characters().count(7), 1u);
}

}  // namespace
