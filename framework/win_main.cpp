// The program entry: start-up and the main loop in one guarded block, then the tear-down of every
// global object in a fixed order, whether start-up succeeded or not.
#include "config_file.h"
#include "globals.h"
#include "main_loop.h"
#include "start_up.h"
#include "tez_exception.h"
#include "win32.h"

namespace {

template <typename T>
void destroy(T*& object) {
    delete object;
    object = nullptr;
}

void tearDown() {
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
        result = 0;
    }
    tearDown();
    return result;
}
