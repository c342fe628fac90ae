/*
 * Checks VirtualAlloc and VirtualFree and the performance counter. Committed memory starts zeroed
 * and is released only whole. The counter advances by its frequency across a sleep. While held,
 * the counter gives one frozen value on every thread until it is released.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/win32/performance_counter_hold.h"
#include "platform/win32/win32.h"

namespace {

TEST(VirtualMemory, CommittedMemoryIsZeroedAndReleasedWhole) {
    auto* bytes = static_cast<unsigned char*>(VirtualAlloc(nullptr, 10000, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(bytes, nullptr);
    // Each of the 10000 bytes is checked before the 0xAB fill, so a block handed out with old
    // contents fails here.
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(bytes[i], 0);
    std::memset(bytes, 0xAB, 10000);
    EXPECT_FALSE(VirtualFree(bytes, 10000, MEM_RELEASE));  // release takes size 0
    EXPECT_TRUE(VirtualFree(bytes, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(bytes, 0, MEM_RELEASE));  // already gone
}

TEST(PerformanceCounter, AdvancesAtItsFrequency) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    Sleep(20);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    // Elapsed counts divided by counts per second: after Sleep(20) this is at least 0.019 s, and 5
    // s is a loose upper bound for a slow machine.
    double seconds = static_cast<double>(after.QuadPart - before.QuadPart) / frequency.QuadPart;
    EXPECT_GE(seconds, 0.019);
    EXPECT_LT(seconds, 5.0);
}

TEST(PerformanceCounter, HeldStandsStillOnEveryThreadUntilReleased) {
    LARGE_INTEGER held;
    LARGE_INTEGER later;
    LARGE_INTEGER onAnotherThread;
    LARGE_INTEGER released;
    win32::holdPerformanceCounter();
    ASSERT_TRUE(QueryPerformanceCounter(&held));
    Sleep(20);
    ASSERT_TRUE(QueryPerformanceCounter(&later));
    // The thread is joined before the release, so its reading is taken while the counter is still
    // held.
    std::thread([&] { QueryPerformanceCounter(&onAnotherThread); }).join();
    win32::releasePerformanceCounter();
    ASSERT_TRUE(QueryPerformanceCounter(&released));
    EXPECT_EQ(later.QuadPart, held.QuadPart);
    EXPECT_EQ(onAnotherThread.QuadPart, held.QuadPart);
    EXPECT_GE(released.QuadPart - held.QuadPart, 19000000);  // the 20 ms slept, in nanoseconds
}

}  // namespace
