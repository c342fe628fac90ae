// Measures the time between the main loop's idle passes and counts the frames of each second.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    FrameTimer();
    void start();
    // Seconds since start.
    double getElapsed() const;
    // Seconds since the previous call (the first call: since start).
    float getDelta();
    // Counts one drawn frame; once a second has passed since the last update, fps takes the count.
    void tick();
    int getFps() const { return fps; }

private:
    int fps = 0;
    std::int64_t frequency = 0;
    std::int64_t startCount = 0;
    int count = 0;
    float last = 0.0f;
};
