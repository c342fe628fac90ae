// The program entry: start-up and the main loop in one guarded block, then the tear-down of every
// global object in a fixed order, whether start-up succeeded or not.
#include "framework/config_file.h"
#include "framework/game_dx.h"
#include "framework/game_window.h"
#include "framework/globals.h"
#include "framework/keyboard_device.h"
#include "framework/main_loop.h"
#include "framework/texture_manager.h"
#include "framework/texture_set.h"
#include "framework/tez_exception.h"
#include "match/game.h"
#include "match_loop_client.h"
#include "platform/win32/win32.h"
#include "sound/sound_system.h"
#include "start_up.h"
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
        MatchLoopClient match;
        result = mainLoop(match);
    } catch (const TezException& exception) {
        exception.show();
        result = 1;  // a failure, never reported as success
    }
    tearDown();
    return result;
}
