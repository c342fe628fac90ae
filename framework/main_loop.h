// The main loop: pumps the window's messages and, whenever none waits, runs one idle pass (the
// due fixed steps, network work and one drawn frame). Returns the exit code of WM_QUIT, or 0 when
// the game asked to quit.
#pragma once

#include <ostream>

// The game's part of each idle pass; the loop paces it and frames its drawing.
class LoopClient {
public:
    virtual ~LoopClient() = default;
    // One fixed step of the given seconds; true when the player asks to end the program (the loop
    // then ends after the pass).
    virtual bool step(float seconds) = 0;
    // The pass's network work after its steps, on the frame's time.
    virtual void exchange(float frameSeconds) = 0;
    // What this machine holds, written when a state dump is asked for.
    virtual void writeState(std::ostream& out) = 0;
    // The frame's picture, between the scene's begin and end.
    virtual void draw() = 0;
};

int mainLoop(LoopClient& client);
