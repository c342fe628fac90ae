#include "main_loop.h"

#include "fixed_step.h"
#include "frame_timer.h"
#include "globals.h"
#include "timer.h"
#include "win32.h"

namespace {

void idlePass(FrameTimer& frameTimer) {
    frameTimer.getDelta();
    std::uint32_t now = timer.getTime();
    // The number of steps is fixed before the first runs: a quit request in one step does not
    // stop the later steps of the same pass.
    for (std::uint32_t steps = dueSteps(now, lastStepTime); steps > 0; --steps) {
        lastStepTime += stepTicks;
    }
    frameTimer.tick();
}

}  // namespace

int mainLoop() {
    FrameTimer frameTimer;
    frameTimer.start();
    MSG msg{};
    while (!quitRequested) {
        bool haveMessage;
        if (paused) {
            GetMessageA(&msg, nullptr, 0, 0);
            haveMessage = true;
        } else {
            haveMessage = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
        }
        if (!haveMessage) {
            idlePass(frameTimer);
            continue;
        }
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
