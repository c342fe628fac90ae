// The match's part of the main loop's passes, on the global match object.
#pragma once

#include "framework/main_loop.h"

class MatchLoopClient final : public LoopClient {
public:
    // The match's update and its input; a quit ends its network play before the loop ends.
    bool step(float seconds) override;
    // The host's broadcast, on the frame's time rather than the step's, then the packets received.
    void exchange(float frameSeconds) override;
    void writeState(std::ostream& out) override;
    void draw() override;
};
