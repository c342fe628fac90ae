/*
 * Builds a small match for the figure tests. The window, sound and HUD textures are made once per
 * suite. Each test gets a fresh keyboard, settings file, random seed, Game, fake network and map
 * 0, all torn down in reverse. The settings live in one temporary folder shared by the whole
 * program; each write replaces the whole Character section and reloads the global config and
 * Character's shared values. The helpers place or create figures, count new effects, read stats
 * and pick sent messages by kind.
 */
#include "figures_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "framework/config_file.h"
#include "framework/keyboard_device.h"
#include "framework/park_miller_random.h"
#include "framework/texture_manager.h"
#include "framework/texture_set.h"
#include "sound/sound_system.h"
#include "world/map.h"

namespace {

// Records "height top side kind number": S places a spawn point, - nothing.
const char* const mapFile =
    "6 3\n"
    "0 0 0 S 0  1 0 0 - 0  3 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 S 0\n"
    "0 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 - 0\n"
    "0 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 - 0  0 0 0 - 0\n";

// Sets every Character key, so figures from placed differ from the defaults a test sees after
// useCharacterSettings.
const char* const standardSettings =
    "speed=2.5\nhp=3\nmaxBombs=1\nblastSize=2.0\ndetonationDelay=5.0\nmaxPower=0.7\n"
    "powerRate=0.5\nnumHoming=3\nhomingSpeed=3.0\nbombSize=1\ninvincibleTime=3.0\n";

// One folder for the whole test program, holding the map and the configuration.
const std::string& workFolder() {
    // A static local is made once, so every test shares the folder; mkdtemp fills in the XXXXXX in
    // place.
    static const std::string folder = [] {
        char pattern[] = "/tmp/pyrelle-figures-XXXXXX";
        std::string made = mkdtemp(pattern);
        std::system(("mkdir -p " + made + "/maps").c_str());
        std::ofstream(made + "/maps/map0.map") << mapFile;
        return made;
    }();
    return folder;
}

void writeSettings(const std::string& lines) {
    // The file is truncated each time, so keys from an earlier write vanish and fall back to
    // defaults.
    std::ofstream(workFolder() + "/pyrelle.cfg") << "[Network]\nclientNum=1\n[Character]\n"
                                                 << lines;
    delete config;
    config = new ConfigFile(workFolder() + "/pyrelle.cfg");
    // Character's shared values are read here, not when a figure is built.
    Character::loadStaticConfig(*config);
}

}  // namespace

void FiguresFixture::SetUpTestSuite() {
    SharedMainWindowFixture::SetUpTestSuite();
    const char* runFolder = std::getenv("PYRELLE_RUN_DIR");
    ASSERT_NE(runFolder, nullptr);
    // Relative paths such as "grfx/HUD" resolve against this run folder; SetUp later moves to the
    // work folder.
    ASSERT_EQ(chdir(runFolder), 0);
    soundSystem = new SoundSystem(gameWindow->getHwnd());
    textureManager = new TextureManager;
    hudTextures = new TextureSet("grfx/HUD", "png", gameDX->getDevice());
}

void FiguresFixture::TearDownTestSuite() {
    delete hudTextures;
    hudTextures = nullptr;
    delete textureManager;
    textureManager = nullptr;
    delete soundSystem;
    soundSystem = nullptr;
    SharedMainWindowFixture::TearDownTestSuite();
}

void FiguresFixture::SetUp() {
    SharedMainWindowFixture::SetUp();
    keyboard = new KeyboardDevice;
    ASSERT_EQ(keyboard->create(gameWindow->getHwnd()), S_OK);

    // The settings are written before the Game is built, and the fixed seed keeps random draws the
    // same from run to run.
    ASSERT_EQ(chdir(workFolder().c_str()), 0);
    writeSettings(standardSettings);
    seedRandom(12345);
    game = new Game(ProgramRole::Local);
    network = std::make_unique<FakeNetwork>();
    // A false return from loadMap is what this fixture takes as a loaded map.
    ASSERT_FALSE(game->loadMap(0));
}

void FiguresFixture::TearDown() {
    // The library's objects go back in place before the match destroys them.
    network.reset();
    delete game;
    game = nullptr;
    delete config;
    config = nullptr;
    delete keyboard;
    keyboard = nullptr;
    SharedMainWindowFixture::TearDown();
}

Character* FiguresFixture::placed(int player, float x, float y) {
    Character* figure = game->getCharacter(player);
    figure->setPosition(x, y);
    figure->stand(0.0f, false);
    return figure;
}

void FiguresFixture::useCharacterSettings(const std::string& lines) {
    writeSettings(lines);
}

Character* FiguresFixture::newFigure(float x, float y) {
    // The figure has a 0.5-tile side and faces DownLeft; game takes it through addEntity and the
    // test never deletes it.
    auto* figure = new Character(Rect{x, y, 0.5f, 0.5f}, DownLeft, 0);
    game->addEntity(figure);
    return figure;
}

// particlesSeen persists between calls, so each call reports only the effects added since the last
// one.
std::size_t FiguresFixture::newParticles() {
    const std::size_t now = GameInspector{*game}.effects().size();
    const std::size_t added = now - particlesSeen;
    particlesSeen = now;
    return added;
}

CharacterStats statsOf(Character* figure) {
    CharacterStats stats;
    return figure->getStats(stats);
}

std::vector<SentMessage> sentOfKind(const std::vector<SentMessage>& sent, int kind) {
    std::vector<SentMessage> found;
    for (const SentMessage& message : sent) {
        // A message starting with 11 and longer than five bytes keeps its kind at byte 5, after
        // the four time bytes; any other message keeps it at byte 0.
        const std::size_t kindAt = message.bytes.size() > 5 && message.bytes[0] == 11 ? 5 : 0;
        if (message.bytes.size() > kindAt && message.bytes[kindAt] == kind) {
            found.push_back(message);
        }
    }
    return found;
}
