// The performance counter: the monotonic clock in nanoseconds since the machine started.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "performance_counter_hold.h"
#include "win32.h"

namespace {

// The count that every reading answers while the counter is held; below 0 while it is not.
std::atomic<std::int64_t> heldCount{-1};

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    frequency->QuadPart = 1000000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) return FALSE;
    const std::int64_t held = heldCount.load();
    count->QuadPart = held >= 0 ? held : monotonicNanoseconds();
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace win32 {

void holdPerformanceCounter() {
    heldCount.store(monotonicNanoseconds());
}

void releasePerformanceCounter() {
    heldCount.store(-1);
}

}  // namespace win32
