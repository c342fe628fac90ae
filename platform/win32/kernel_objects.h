// The objects behind HANDLE: events, mutexes, waitable timers and threads, all waited on through
// one process-wide lock and condition variable, so that a wait for several objects sees them
// change together.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win32.h"

using Win32Clock = std::chrono::steady_clock;

struct Win32Object {
    virtual ~Win32Object() = default;
    // Called with the wait lock held: true when a wait on the object would end now.
    virtual bool isSignalled(Win32Clock::time_point now) = 0;
    // Called with the wait lock held after a wait ended on this object (auto reset, ownership).
    virtual void acquire() {}
    // When the object becomes signalled by itself (a timer), the time it does; else max().
    virtual Win32Clock::time_point nextChange() const { return Win32Clock::time_point::max(); }

    // One reference for the handle and one for every other holder (a running thread).
    std::atomic<int> references{1};
};

namespace win32 {

std::mutex& waitLock();
std::condition_variable& waitChanged();

// Drops one reference; the last one deletes the object.
void releaseObject(Win32Object* object);

}  // namespace win32
