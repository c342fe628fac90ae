/*
 * Turns a counter's readings, the system performance counter unless one is given, into game clock
 * ticks of frequency >> 10 counts, each split into 65536 parts.
 */
#include "clock.h"

#include <algorithm>

#include "platform/win32/win32.h"

namespace zekorum {

namespace {

std::int64_t performanceCounter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

std::int64_t performanceFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

}  // namespace

GameClock::GameClock(std::function<std::int64_t()> counter, std::int64_t frequency)
    : counter_(counter ? std::move(counter) : performanceCounter) {
    if (frequency == 0) frequency = performanceFrequency();
    // A counter slower than 1024 counts per second would give ticks of zero counts.
    countsPerTick_ = std::max<std::int64_t>(frequency >> 10, 1);
}

std::int64_t GameClock::fine() const {
    const std::int64_t count = counter_();
    const std::int64_t whole = count / countsPerTick_;
    // With 10 counts per tick and a count of 25: whole is 2, the remainder 5 gives (5 << 16) / 10
    // = 32768, so fine returns 2 * 65536 + 32768.
    const std::int64_t fraction = ((count % countsPerTick_) << 16) / countsPerTick_;
    return whole * 65536 + fraction;
}

}  // namespace zekorum
