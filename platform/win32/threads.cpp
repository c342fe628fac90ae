// Threads as waitable objects: a thread's handle is signalled once its routine has returned.
#include "kernel_objects.h"

namespace {

// The thread writes finished and exitCode under the wait lock, and readers take the same lock.
struct Thread final : Win32Object {
    bool isSignalled(Win32Clock::time_point) override { return finished; }
    bool finished = false;
    DWORD exitCode = 0;
};

}  // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, DWORD* threadId) {
    // A null routine or any nonzero creation flag gives nullptr.
    if (start == nullptr || flags != 0) return nullptr;
    auto* thread = new Thread;
    // This extra reference keeps the object alive if CloseHandle runs before the routine returns,
    // because the thread still writes to the object at its end.
    thread->references.fetch_add(1);  // held by the running thread until it ends
    static std::atomic<DWORD> nextThreadId{1};
    // Thread IDs are counted from 1 for the process and have no relation to the std::thread.
    if (threadId != nullptr) *threadId = nextThreadId.fetch_add(1);
    std::thread([thread, start, parameter] {
        DWORD exitCode = start(parameter);
        {
            std::lock_guard lock(win32::waitLock());
            thread->exitCode = exitCode;
            thread->finished = true;
            // The wait lock is held while notifying, so a waiter sees finished and exitCode
            // together.
            win32::waitChanged().notify_all();
        }
        // The thread drops its reference last. If the handle was already closed, this deletes the
        // object.
        win32::releaseObject(thread);
    }).detach();
    return thread;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    auto* thread = dynamic_cast<Thread*>(handle);
    if (thread == nullptr || exitCode == nullptr) return FALSE;
    std::lock_guard lock(win32::waitLock());
    constexpr DWORD stillActive = 259;
    *exitCode = thread->finished ? thread->exitCode : stillActive;
    return TRUE;
}
