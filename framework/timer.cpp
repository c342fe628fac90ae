/*
 * Divides the performance counter by a 1024th of its frequency, and initialises itself on the
 * first reading.
 */
#include "timer.h"

#include "platform/win32/win32.h"

void Timer::init() {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency = value.QuadPart;
    // For example, a frequency of 10,000,000 gives 9765 counts per tick.
    ticksPerUnit = frequency >> 10;
    initialised = true;
}

std::uint32_t Timer::getTime() {
    if (!initialised) init();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint32_t>(counter.QuadPart / ticksPerUnit);
}
