// The match's keys in each fixed step: quitting, the full-screen switch, choosing a map, and the
// controllers that drive the figures.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "world/character.h"

namespace {

// Both number keys go down in the same step, 5 pushed before 3, and nothing loads until both are
// up; the map expected after the release is 3.
TEST_F(GameTest, NumberKeyLoadsItsMapOnceReleasedAndTheFirstKeyDownWins) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(0));
    pushKey(SDL_SCANCODE_5, true);
    pushKey(SDL_SCANCODE_3, true);
    step();
    // The step runs with both keys still held, so the map stays on 0.
    EXPECT_EQ(inspect().currentMap(), 0) << "nothing loads while a number key is down";
    pushKey(SDL_SCANCODE_3, false);
    pushKey(SDL_SCANCODE_5, false);
    step();
    EXPECT_EQ(inspect().currentMap(), 3);

    // Key 0 takes two steps, down and then up, and brings the round back to map 0.
    pushKey(SDL_SCANCODE_0, true);
    step();
    pushKey(SDL_SCANCODE_0, false);
    step();
    EXPECT_EQ(inspect().currentMap(), 0);
    // A local match has no server to tell, so no message goes out for either load.
    EXPECT_TRUE(testServer().sent.empty());
}

// The round joined here is on map 2, and pressing 7 must leave it there while the host is sent one
// message.
TEST_F(GameTest, NumberKeyOnAConnectedJoiningMachineVotesInsteadOfLoading) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    joinRound(1, 2, {15, 1});
    // The join sends its own messages, so they are cleared so that only the key press is counted.
    testClient().sent.clear();
    pushKey(SDL_SCANCODE_7, true);
    step();
    pushKey(SDL_SCANCODE_7, false);
    step();
    EXPECT_EQ(inspect().currentMap(), 2);
    ASSERT_EQ(testClient().sent.size(), 1u);
    // The one message carries the pressed number, 7, after its leading byte.
    EXPECT_EQ(testClient().sent[0].bytes, (std::vector<std::uint8_t>{24, 7}));
}

TEST_F(GameTest, EscapeAsksToQuitAndF1SwitchesTheScreenOncePerPress) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(0));
    // With no key down, handleInput returns false and the match goes on.
    EXPECT_FALSE(match.handleInput(stepSeconds));

    // Held over several steps, as a player's press is: one switch.
    pushKey(SDL_SCANCODE_F1, true);
    // F1 is held for five steps, and the windowed flag reads 0 from the first of them on, so a
    // held key switches only once.
    for (int held = 0; held < 5; ++held) {
        EXPECT_FALSE(match.handleInput(stepSeconds));
        EXPECT_EQ(gameWindow->isWindowed(), 0);
    }
    pushKey(SDL_SCANCODE_F1, false);
    // Letting F1 go does not switch the screen.
    EXPECT_FALSE(match.handleInput(stepSeconds));
    EXPECT_EQ(gameWindow->isWindowed(), 0);
    // The next press switches back.
    pushKey(SDL_SCANCODE_F1, true);
    // A fresh press switches the flag back to 1.
    EXPECT_FALSE(match.handleInput(stepSeconds));
    EXPECT_EQ(gameWindow->isWindowed(), 1);
    pushKey(SDL_SCANCODE_F1, false);

    pushKey(SDL_SCANCODE_ESCAPE, true);
    // A true result from handleInput is the request to quit.
    EXPECT_TRUE(match.handleInput(stepSeconds));
}

TEST_F(GameTest, EscapeAsksToQuitAJoiningMachineThatIsNotInARound) {
    const struct {
        const char* waitingFor;
        bool accepted;
    } cases[] = {{"the host's answer", false}, {"the next round", true}};
    for (const auto& c : cases) {
        Game& match = startGame(ProgramRole::Client);
        ASSERT_FALSE(match.loadMap(0));
        if (c.accepted) {
            testClient().connected = true;
            receive({NetEvent::ConnectionAccepted}, 1);
            // The round start announces two players but only one spawn follows, so this machine is
            // not yet in a round.
            receive({22, 0, 2});
            receive(characterSpawnBytes(15, 2.0f, 3.0f, 0));
        }
        ASSERT_FALSE(inspect().inGame()) << c.waitingFor;
        EXPECT_FALSE(match.handleInput(stepSeconds)) << c.waitingFor;
        pushKey(SDL_SCANCODE_ESCAPE, true);
        EXPECT_TRUE(match.handleInput(stepSeconds)) << c.waitingFor;
        pushKey(SDL_SCANCODE_ESCAPE, false);
        // Each case ends its match so that the next one starts from a fresh client.
        endGame();
    }
}

// Right is held for ten steps; figure 0 must move right while figure 1 keeps its exact x.
TEST_F(GameTest, KeyboardDrivesTheLocalFirstPlayerOnly) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(0));
    const Rect first = *match.getCharacter(0)->getPosition();
    const Rect second = *match.getCharacter(1)->getPosition();
    pushKey(SDL_SCANCODE_RIGHT, true);
    step(10);
    EXPECT_GT(match.getCharacter(0)->getPosition()->x, first.x);
    EXPECT_FLOAT_EQ(match.getCharacter(1)->getPosition()->x, second.x);
}

}  // namespace
