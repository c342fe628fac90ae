/*
 * Builds the program's global objects in a fixed order: the configuration and the static settings
 * read from it, then the window, Direct3D and DirectInput, sound, keyboard and textures, and
 * finally the match with its starting map. Each failure throws a TezException and leaves the
 * objects already created in their globals for tear-down.
 */
#include "start_up.h"

#include <cstdlib>
#include <ctime>

#include "framework/config_file.h"
#include "framework/game_dx.h"
#include "framework/game_window.h"
#include "framework/globals.h"
#include "framework/keyboard_device.h"
#include "framework/park_miller_random.h"
#include "framework/texture_manager.h"
#include "framework/texture_set.h"
#include "framework/tez_exception.h"
#include "framework/timer.h"
#include "match/game.h"
#include "match/program_role.h"
#include "sound/sound_system.h"
#include "world/character.h"
#include "world/end_game.h"
#include "world/particle.h"
#include "world/powerup.h"
#include "world/virus.h"

void startUp(HINSTANCE hInstance, int nCmdShow) {
    // Both generators are seeded from the same current second.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));

    config = new ConfigFile("pyrelle.cfg");
    Powerup::loadStaticConfig(config);
    EndGame::loadStaticConfig(config);
    Character::loadStaticConfig(*config);
    Virus::loadStaticConfig(*config);

    gameWindow = new GameWindow;
    clientWidth = 800;
    clientHeight = 600;
    int fullscreen = 0;
    // Any number is accepted; 0, the default, keeps the window, and any other value asks for full
    // screen.
    config->getNumber("", "fullscreen", fullscreen, 0, NumberRange::any());
    gameWindow->setWindowed(fullscreen == 0);
    gameWindow->registerClass(hInstance, "Super Pyrelle");
    if (!gameWindow->create(hInstance, nCmdShow, "Super Pyrelle", "Super Pyrelle")) {
        // Nulled before the throw so that tear-down does not delete the window again.
        delete gameWindow;
        gameWindow = nullptr;
        throw TezException("Error Creating Window");
    }

    gameDX = new GameDX;
    // The device must exist before the texture sets and the particle quad, which are built on it.
    if (FAILED(gameDX->initDirect3D())) {
        throw TezException("Error Setting Up Direct3D");
    }
    if (FAILED(gameDX->initDirectInput())) {
        throw TezException("Error Setting Up DirectInput");
    }

    soundSystem = new SoundSystem(gameWindow->getHwnd());

    keyboard = new KeyboardDevice;
    keyboard->create(gameWindow->getHwnd());

    textureManager = new TextureManager;
    tileTextures = new TextureSet("grfx/tiles", "bmp", gameDX->getDevice());
    hudTextures = new TextureSet("grfx/HUD", "png", gameDX->getDevice());
    Particle::initQuad(gameDX->getDevice());

    game = new Game(programRole);
    int startingMap = 0;
    // The game's maps are numbered 0 to 9, one for each number key.
    config->getNumber("Game", "startingMap", startingMap, 0, NumberRange::atLeast(0, 9));
    // A true result is treated as the failure to load.
    const bool loadFailed = game->loadMap(startingMap);
    if (loadFailed) throw TezException("Error loading the starting map.");

    lastStepTime = timer.getTime();
}
