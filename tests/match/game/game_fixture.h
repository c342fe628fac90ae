// The framework as start-up builds it (window, devices, sounds, keyboard, textures, particle quad)
// on the headless SDL drivers, in the run directory with the game's own data, and a match object
// in the role of a test's choosing, built on the stand-ins of the networking library. The window,
// devices, sounds and textures are loaded once for the test suite; the keyboard and the match are
// made anew for each test. The game clock stands still during each test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/main_window_fixture.h"
#include "world/character_stats.h"
#include "match/game.h"
#include "match/game_messages.h"
#include "fake_library.h"
#include "tests/support/game_inspector.h"

class GameTest : public SharedMainWindowFixture {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the match for the role; configText, when given, is the configuration file.
    Game& startGame(ProgramRole role, const std::string& configText = "");
    // Deletes the match and its configuration, for a test that builds another.
    void endGame();
    GameInspector inspect() { return GameInspector{*game}; }

    // Fixed steps as the main loop runs them: the update, then the input.
    void step(int count = 1);
    // Hands the bytes to the match as a packet from the host (on a joining machine) or from a
    // joining machine (on the host).
    void receive(std::vector<std::uint8_t> bytes, std::uint16_t sender = 0);
    // Accepts this joining machine under the player index and starts a round of the players on
    // the map, as the host announces it.
    void joinRound(std::uint16_t ownIndex, int mapNumber, const std::vector<std::uint8_t>& players);
    // The back buffer after Game::draw into a black frame, row by row (0xAARRGGBB).
    std::vector<std::uint32_t> drawnFrame();
    // The kinds of the messages sent so far by the server object, in order.
    std::vector<int> hostMessageKinds();
};

// The figure's values as it holds them now.
CharacterStats statsOf(Character* figure);

// The message of the TezException that the work ends with, or "" when it ends well.
std::string failureOf(const std::function<void()>& work);

// The bytes of a CharacterSpawnMessage of the player at the tile's centre.
std::vector<std::uint8_t> characterSpawnBytes(std::uint8_t playerId, float x, float y,
                                              std::uint8_t wins);

// The bytes of a message as the sender writes them.
template <class Message>
std::vector<std::uint8_t> messageBytes(const Message& message) {
    const auto bytes = writeMessage(message);
    return {bytes.begin(), bytes.end()};
}
