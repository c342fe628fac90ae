#include "main_loop.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "fixed_step.h"
#include "frame_timer.h"
#include "game_dx.h"
#include "globals.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/win32/win32.h"
#include "timer.h"

namespace {

// Set by SIGUSR1: the next pass writes what this machine holds of the match to
// "pyrelle-state.txt" in the working directory, so that a test can compare the machines of one
// match. The file appears whole: it is written under another name first.
volatile std::sig_atomic_t stateDumpRequested = 0;

void requestStateDump(int) {
    stateDumpRequested = 1;
}

void dumpStateIfRequested(LoopClient& client) {
    if (!stateDumpRequested) return;
    stateDumpRequested = 0;
    {
        std::ofstream out("pyrelle-state.txt.part", std::ios::trunc);
        client.writeState(out);
    }
    std::rename("pyrelle-state.txt.part", "pyrelle-state.txt");
}

// One frame: the game's picture, and the frame rate in the top left corner over it. A failed
// BeginScene draws nothing and counts no frame.
void drawFrame(LoopClient& client, FrameTimer& frameTimer) {
    IDirect3DDevice8* device = gameDX->getDevice();
    if (FAILED(device->BeginScene())) return;
    client.draw();
    if (ID3DXFont* font = gameDX->getFont()) {
        std::string fps = std::to_string(frameTimer.getFps());
        RECT where{20, 20, 200, 20};
        font->DrawTextA(fps.c_str(), -1, &where, DT_NOCLIP, D3DCOLOR{0xFFFFFFFF});
    }
    device->EndScene();
    // No lost-device handling here: a device lost in full screen is reset by the next switch
    // between window and full screen.
    device->Present(nullptr, nullptr, nullptr, nullptr);
    frameTimer.tick();
}

void idlePass(LoopClient& client, FrameTimer& frameTimer) {
    const float dt = frameTimer.getDelta();
    std::uint32_t now = timer.getTime();
    // The number of steps is fixed before the first runs: a quit request in one step does not
    // stop the later steps of the same pass.
    for (std::uint32_t steps = dueSteps(now, lastStepTime); steps > 0; --steps) {
        if (client.step(stepSeconds)) quitRequested = true;
        lastStepTime += stepTicks;
    }
    client.exchange(dt);
    dumpStateIfRequested(client);
    drawFrame(client, frameTimer);
}

}  // namespace

int mainLoop(LoopClient& client) {
    std::signal(SIGUSR1, requestStateDump);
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
            idlePass(client, frameTimer);
            continue;
        }
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // A quit asked for by the game is a normal end: msg then holds whatever message came last
    // (the Escape key's own, say), whose wParam is no exit code.
    if (quitRequested) return 0;
    return static_cast<int>(msg.wParam);
}
