/*
 * Holds an unnamed mutex, created unowned; lock waits for it without limit and unlock releases it.
 */
#include "safe_locker.h"

CSafeLocker::CSafeLocker() : mutex(CreateMutexA(nullptr, FALSE, nullptr)) {}

CSafeLocker::~CSafeLocker() {
    if (mutex != nullptr) CloseHandle(mutex);
}

void CSafeLocker::lock() { WaitForSingleObject(mutex, INFINITE); }

void CSafeLocker::unlock() { ReleaseMutex(mutex); }
