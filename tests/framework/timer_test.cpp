/*
 * Checks the timer against the Windows performance counter: a reading is the counter divided by a
 * 1024th of its frequency, truncated to 32 bits.
 */
#include <gtest/gtest.h>

#include "framework/timer.h"
#include "platform/win32/win32.h"

namespace {

TEST(Timer, CountsTicksOfAbout1024PerSecond) {
    Timer clock;
    std::uint32_t first = clock.getTime();
    Sleep(100);
    std::uint32_t elapsed = clock.getTime() - first;
    EXPECT_GE(elapsed, 100u);  // 100 ms is about 102 ticks
    // One second's worth of ticks is a loose bound that allows for sleep overshoot.
    EXPECT_LT(elapsed, 1024u);
}

TEST(Timer, ReadingsAreTheCounterDividedByTicksPerUnitModulo2To32) {
    Timer clock;
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    std::uint32_t reading = clock.getTime();
    // For example, a 10 MHz counter gives 9765 counts per tick.
    std::int64_t ticksPerUnit = frequency.QuadPart >> 10;
    auto expected = static_cast<std::uint32_t>(before.QuadPart / ticksPerUnit);
    // The reading is taken after the counter, so the unsigned difference stays small even across a
    // wrap of 2^32.
    EXPECT_LE(reading - expected, 2u);
}

}  // namespace
