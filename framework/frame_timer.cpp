#include "frame_timer.h"

#include "platform/win32/win32.h"

namespace {

// The counter value of the last fps update, shared by every frame timer of the run. Starting at
// 0, the first counted frame sets fps to 1.
std::int64_t lastSecond = 0;

std::int64_t counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

FrameTimer::FrameTimer() {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency = value.QuadPart;
}

void FrameTimer::start() { startCount = counterNow(); }

double FrameTimer::getElapsed() const {
    return static_cast<double>(counterNow() - startCount) / static_cast<double>(frequency);
}

float FrameTimer::getDelta() {
    double elapsed = getElapsed();
    double delta = elapsed - last;
    last = static_cast<float>(elapsed);
    return static_cast<float>(delta);
}

void FrameTimer::tick() {
    ++count;
    std::int64_t now = counterNow();
    if (now - lastSecond >= frequency) {
        fps = count;
        count = 0;
        lastSecond = now;
    }
}
