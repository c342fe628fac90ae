// The game clock: the performance counter in ticks of about 1/1024 s, as 32-bit readings that
// wrap; readings are compared only by their unsigned 32-bit difference.
#pragma once

#include <cstdint>

class Timer {
public:
    Timer() = default;
    void init();
    std::uint32_t getTime();

private:
    std::int64_t frequency = 0;
    std::int64_t ticksPerUnit = 0;
    bool initialised = false;
};

extern Timer timer;
