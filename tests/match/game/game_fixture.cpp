/*
 * Implements the GameTest fixture. Suite setup changes into the directory named by
 * PYRELLE_RUN_DIR, then builds the sound system, the texture manager, the tile and HUD texture
 * sets and the particle quad once for all tests. Each test gets a fresh keyboard, seed 1 and a
 * held performance counter. startGame then builds the configuration and the match, which step,
 * receive and joinRound drive and drawnFrame and hostMessageKinds read. TearDown releases the
 * clock and deletes the match before the keyboard and the window fixture go.
 */
#include "game_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/config_file.h"
#include "framework/keyboard_device.h"
#include "framework/park_miller_random.h"
#include "framework/texture_manager.h"
#include "framework/texture_set.h"
#include "framework/tez_exception.h"
#include "match/game_messages.h"
#include "platform/win32/performance_counter_hold.h"
#include "sound/sound_system.h"
#include "world/character.h"
#include "world/particle.h"

namespace {

// Deleting and then nulling the pointer means a second destroy deletes nothing. This happens when
// a test calls endGame and TearDown calls it again.
template <typename T>
void destroy(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

void GameTest::SetUpTestSuite() {
    SharedMainWindowFixture::SetUpTestSuite();
    const char* runDirectory = std::getenv("PYRELLE_RUN_DIR");
    // Without the variable the suite stops here, before any data is loaded by its relative path.
    ASSERT_NE(runDirectory, nullptr);
    ASSERT_EQ(chdir(runDirectory), 0);
    soundSystem = new SoundSystem(gameWindow->getHwnd());
    textureManager = new TextureManager;
    tileTextures = new TextureSet("grfx/tiles", "bmp", gameDX->getDevice());
    hudTextures = new TextureSet("grfx/HUD", "png", gameDX->getDevice());
    Particle::initQuad(gameDX->getDevice());
}

void GameTest::TearDownTestSuite() {
    // Every suite object is released before the base fixture's teardown, which in setup ran first
    // and made the window and device they were built on.
    Particle::releaseStatics();
    destroy(textureManager);
    destroy(tileTextures);
    destroy(hudTextures);
    destroy(soundSystem);
    SharedMainWindowFixture::TearDownTestSuite();
}

void GameTest::SetUp() {
    SharedMainWindowFixture::SetUp();
    keyboard = new KeyboardDevice;
    keyboard->create(gameWindow->getHwnd());
    TestServer::startWorks = true;
    // Every test draws the random numbers that a program draws first, whatever ran before it.
    seedRandom(1);
    // The game clock stands still for the test: a message stamped some ticks back is that many
    // ticks old when the match takes it, however long this machine took in between.
    win32::holdPerformanceCounter();
}

void GameTest::TearDown() {
    // The clock held in SetUp is released first, and endGame runs here so a test need not end its
    // match itself.
    win32::releasePerformanceCounter();
    endGame();
    destroy(keyboard);
    SharedMainWindowFixture::TearDown();
}

Game& GameTest::startGame(ProgramRole role, const std::string& configText) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("pyrelle_game_test_" + std::to_string(getpid()) + ".cfg");
    // The file name carries the process id, and the file is removed right after ConfigFile is
    // built, so this relies on the constructor having read it.
    std::ofstream(path) << configText;
    config = new ConfigFile(path.string());
    std::filesystem::remove(path);
    game = new Game(role);
    return *game;
}

void GameTest::endGame() {
    destroy(game);
    destroy(config);
}

// Each step uses the fixed stepSeconds, so step(10) advances ten steps of game time.
void GameTest::step(int count) {
    for (int i = 0; i < count; ++i) {
        game->update(stepSeconds);
        game->handleInput(stepSeconds);
    }
}

void GameTest::receive(std::vector<std::uint8_t> bytes, std::uint16_t sender) {
    // The host's packets queue on the test server and a joining machine's on the test client;
    // processPackets then handles them at once.
    if (game->isServerRunning())
        testServer().packets.add(std::move(bytes), sender);
    else
        testClient().packets.add(std::move(bytes), sender);
    game->processPackets();
}

void GameTest::joinRound(std::uint16_t ownIndex, int mapNumber,
                         const std::vector<std::uint8_t>& players) {
    testClient().connected = true;
    testClient().ownIndex = ownIndex;
    receive({NetEvent::ConnectionAccepted}, ownIndex);
    // The round announcement is kind 22, then the map number and the player count, each cast to
    // one byte. Then one spawn follows per id at x = 2 + id, y = 3, e.g. id 1 at (3, 3).
    receive({22, static_cast<std::uint8_t>(mapNumber), static_cast<std::uint8_t>(players.size())});
    for (std::uint8_t id : players) receive(characterSpawnBytes(id, 2.0f + id, 3.0f, 0));
}

std::vector<std::uint32_t> GameTest::drawnFrame() {
    // Clearing to opaque black makes pixels the game leaves undrawn read 0xFF000000.
    device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    device()->BeginScene();
    game->draw();
    device()->EndScene();
    IDirect3DSurface8* backBuffer = nullptr;
    EXPECT_EQ(device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, 0), S_OK);
    std::vector<std::uint32_t> pixels(800 * 600);
    // Rows are copied one at a time because Pitch may exceed 800 * 4 bytes.
    for (int y = 0; y < 600; ++y)
        std::memcpy(&pixels[y * 800],
                    static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch, 800 * 4);
    backBuffer->UnlockRect();
    backBuffer->Release();
    return pixels;
}

std::vector<int> GameTest::hostMessageKinds() {
    std::vector<int> kinds;
    for (const SentMessage& message : testServer().sent)
        kinds.push_back(message.bytes[0] == NetEvent::Timestamp ? message.bytes[5]
                                                                : message.bytes[0]);
    return kinds;
}

CharacterStats statsOf(Character* figure) {
    CharacterStats stats;
    return figure->getStats(stats);
}

std::string failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const TezException& failure) {
        return failure.getMessage();
    }
    return "";
}

std::vector<std::uint8_t> characterSpawnBytes(std::uint8_t playerId, float x, float y,
                                              std::uint8_t wins) {
    // The spawned figure is always 0.35 by 0.35.
    return messageBytes(CharacterSpawnMessage{
        .playerId = playerId, .x = x, .y = y, .w = 0.35f, .h = 0.35f, .wins = wins});
}
