// The program entry: start-up and the main loop in one guarded block, then the tear-down of every
// global object in a fixed order, whether start-up succeeded or not.
#include "config_file.h"
#include "game_dx.h"
#include "game_window.h"
#include "globals.h"
#include "keyboard_device.h"
#include "main_loop.h"
#include "match/game.h"
#include "platform/win32/win32.h"
#include "sound/sound_system.h"
#include "start_up.h"
#include "texture_manager.h"
#include "texture_set.h"
#include "tez_exception.h"
#include "world/particle.h"

namespace {

template <typename T>
void destroy(T*& object) {
    delete object;
    object = nullptr;
}

void tearDown() {
    Particle::releaseStatics();
    destroy(game);
    destroy(keyboard);
    destroy(textureManager);
    destroy(tileTextures);
    destroy(hudTextures);
    destroy(soundSystem);
    destroy(gameDX);
    destroy(gameWindow);
    destroy(config);
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    int result = 0;
    try {
        startUp(hInstance, nCmdShow);
        result = mainLoop();
    } catch (const TezException& exception) {
        exception.show();
        result = 1;  // a failure, never reported as success
    }
    tearDown();
    return result;
}
