// Events, recursive mutexes, waitable timers and the wait functions.
#include <algorithm>
#include <vector>

#include "kernel_objects.h"

namespace {

// A manual-reset event stays signalled after a wait ends. An auto-reset event is cleared by the
// first waiter that takes it under the wait lock, so each SetEvent releases one waiter even though
// all are woken.
struct Event final : Win32Object {
    Event(bool manualReset, bool signalled) : manualReset(manualReset), signalled(signalled) {}
    bool isSignalled(Win32Clock::time_point) override { return signalled; }
    void acquire() override {
        if (!manualReset) signalled = false;
    }
    bool manualReset;
    bool signalled;
};

// Reports signalled when the mutex is free or already held by the calling thread, since
// isSignalled runs on the waiting thread. Each acquire adds one to count, so a thread that takes
// it twice must release it twice.
struct Mutex final : Win32Object {
    bool isSignalled(Win32Clock::time_point) override {
        return count == 0 || owner == std::this_thread::get_id();
    }
    void acquire() override {
        owner = std::this_thread::get_id();
        ++count;
    }
    std::thread::id owner;
    unsigned count = 0;
};

struct WaitableTimer final : Win32Object {
    explicit WaitableTimer(bool manualReset) : manualReset(manualReset) {}
    bool isSignalled(Win32Clock::time_point now) override {
        // Checking the timer at or past its due time moves it from armed to signalled, and it
        // stays signalled for later checks until a wait consumes it.
        if (armed && now >= due) {
            armed = false;
            signalled = true;
        }
        return signalled;
    }
    void acquire() override {
        if (!manualReset) signalled = false;
    }
    // Lets a wait sleep only until the due time, because nothing notifies waiters when a timer
    // comes due.
    Win32Clock::time_point nextChange() const override {
        return armed ? due : Win32Clock::time_point::max();
    }
    bool manualReset;
    bool armed = false;
    bool signalled = false;
    Win32Clock::time_point due;
};

// dynamic_cast gives nullptr for a null handle or a handle of another kind, and callers then
// return FALSE.
template <typename T>
T* as(HANDLE handle) {
    return dynamic_cast<T*>(handle);
}

}  // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCSTR) {
    return new Event(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE handle) {
    auto* event = as<Event>(handle);
    if (event == nullptr) return FALSE;
    {
        std::lock_guard lock(win32::waitLock());
        event->signalled = true;
    }
    // Waiters are notified after the lock is released; each one rechecks its objects under the
    // lock.
    win32::waitChanged().notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto* event = as<Event>(handle);
    if (event == nullptr) return FALSE;
    // Clearing can release no waiter, so no one is notified.
    std::lock_guard lock(win32::waitLock());
    event->signalled = false;
    return TRUE;
}

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCSTR) {
    auto* mutex = new Mutex;
    // The creating thread becomes the owner with count 1, under the wait lock as a wait would take
    // it.
    if (initialOwner) {
        std::lock_guard lock(win32::waitLock());
        mutex->acquire();
    }
    return mutex;
}

BOOL ReleaseMutex(HANDLE handle) {
    auto* mutex = as<Mutex>(handle);
    if (mutex == nullptr) return FALSE;
    {
        std::lock_guard lock(win32::waitLock());
        // Only the owning thread may release; any other thread gets FALSE and the count is
        // unchanged.
        if (mutex->count == 0 || mutex->owner != std::this_thread::get_id()) return FALSE;
        // A nested hold only drops one level, and waiters are notified only when count reaches 0.
        // For example, a mutex taken twice and released once keeps count 1 and its owner.
        if (--mutex->count > 0) return TRUE;
        mutex->owner = std::thread::id();
    }
    win32::waitChanged().notify_all();
    return TRUE;
}

HANDLE CreateWaitableTimerA(SECURITY_ATTRIBUTES*, BOOL manualReset, LPCSTR) {
    return new WaitableTimer(manualReset != FALSE);
}

BOOL SetWaitableTimer(HANDLE handle, const LARGE_INTEGER* dueTime, LONG period,
                      PTIMERAPCROUTINE completion, LPVOID, BOOL) {
    auto* timer = as<WaitableTimer>(handle);
    // Only relative, one-shot timers without completion routines are supported.
    if (timer == nullptr || dueTime == nullptr || dueTime->QuadPart > 0 || period != 0 ||
        completion != nullptr) {
        return FALSE;
    }
    // The due time is negated and scaled from 100-ns units, so -10000 gives a delay of 1,000,000
    // ns, which is 1 ms. A due time of 0 is due at once.
    auto delay = std::chrono::nanoseconds(-dueTime->QuadPart * 100);
    {
        std::lock_guard lock(win32::waitLock());
        // Arming clears any signal not yet consumed, so the timer next fires only at the new due
        // time.
        timer->signalled = false;
        timer->armed = true;
        timer->due = Win32Clock::now() + delay;
    }
    win32::waitChanged().notify_all();
    return TRUE;
}

BOOL CancelWaitableTimer(HANDLE handle) {
    auto* timer = as<WaitableTimer>(handle);
    if (timer == nullptr) return FALSE;
    std::lock_guard lock(win32::waitLock());
    // Cancelling drops the pending due time but keeps a signal that was already raised.
    timer->armed = false;
    return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                             DWORD milliseconds) {
    // waitAll is refused, as are a count of 0 and more than 64 objects.
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr || waitAll) {
        return WAIT_FAILED;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (objects[i] == nullptr) return WAIT_FAILED;
    }
    auto deadline = milliseconds == INFINITE
                        ? Win32Clock::time_point::max()
                        : Win32Clock::now() + std::chrono::milliseconds(milliseconds);

    std::unique_lock lock(win32::waitLock());
    for (;;) {
        auto now = Win32Clock::now();
        Win32Clock::time_point wake = deadline;
        // Objects are checked in order and only the first signalled one is acquired, so the lowest
        // index wins.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->isSignalled(now)) {
                objects[i]->acquire();
                return WAIT_OBJECT_0 + i;
            }
            // wake becomes the earliest of the deadline and any armed timer's due time.
            wake = std::min(wake, objects[i]->nextChange());
        }
        // The time-out is checked after the objects, so a zero time-out still takes an object that
        // is already signalled.
        if (now >= deadline) return WAIT_TIMEOUT;
        // With no deadline and no armed timer, only a notification ends the sleep. Every wake-up,
        // spurious or not, loops back to check the objects again.
        if (wake == Win32Clock::time_point::max()) {
            win32::waitChanged().wait(lock);
        } else {
            win32::waitChanged().wait_until(lock, wake);
        }
    }
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}
