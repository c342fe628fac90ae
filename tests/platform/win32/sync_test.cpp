/*
 * Tests the waiting and thread calls. Waitable timers are one-shot and relative, and they refuse
 * absolute and periodic times. WaitForMultipleObjects returns the lowest signalled index and
 * consumes only the auto-reset object it returns. Mutexes are recursive for their owning thread. A
 * thread handle signals when its routine returns and keeps the exit code. Wrong or null handles
 * give failure results. One test forks while another thread sits in a wait and checks that the
 * child still ends through exit().
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win32/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

// Gives milliseconds as a negative count of 100-ns units, which SetWaitableTimer reads as
// relative; 300 ms becomes -3000000.
LARGE_INTEGER relativeMs(std::int64_t ms) {
    LARGE_INTEGER due;
    due.QuadPart = -ms * 10000;  // 100-ns units, negative = relative
    return due;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(WaitableTimer, FiresOnceAfterItsRelativeDueTimeAndResetsItself) {
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    LARGE_INTEGER due = relativeMs(300);
    auto start = Clock::now();
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
    // Checked at once after setting: a 300 ms timer is not yet signalled.
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(timer, 5000), WAIT_OBJECT_0);
    // The start is taken before SetWaitableTimer, so the measured wait can only be longer than the
    // due time; 299 leaves a millisecond of margin for rounding.
    EXPECT_GE(msSince(start), 299.0);
    // One-shot and auto reset: a second wait does not end.
    EXPECT_EQ(WaitForSingleObject(timer, 80), WAIT_TIMEOUT);
    CloseHandle(timer);
}

TEST(WaitableTimer, CancelledBeforeItFiresNeverSignals) {
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    LARGE_INTEGER due = relativeMs(200);
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    ASSERT_TRUE(CancelWaitableTimer(timer));
    // The wait lasts twice the due time, so a cancelled timer that still fired at 200 ms would end
    // it.
    EXPECT_EQ(WaitForSingleObject(timer, 400), WAIT_TIMEOUT);
    CloseHandle(timer);
}

TEST(WaitableTimer, RefusesAbsoluteAndPeriodicTimes) {
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    LARGE_INTEGER absolute;
    // A positive due time is absolute, and a nonzero period (5) asks for a periodic timer; both
    // calls must fail.
    absolute.QuadPart = 1000;
    LARGE_INTEGER relative = relativeMs(10);
    EXPECT_FALSE(SetWaitableTimer(timer, &absolute, 0, nullptr, nullptr, FALSE));
    EXPECT_FALSE(SetWaitableTimer(timer, &relative, 5, nullptr, nullptr, FALSE));
    CloseHandle(timer);
}

TEST(WaitForMultipleObjects, TheLowestSignalledIndexWins) {
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE both[] = {timer, stop};

    LARGE_INTEGER due = relativeMs(1);
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    // The 20 ms sleep lets the 1 ms timer come due before the event is set, so both objects are
    // signalled at the first wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(stop);
    // Both are signalled: the timer (index 0) wins, and being auto reset it is consumed...
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0);
    // ...while the manual-reset event stays signalled for the next wait.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    // With only the manual-reset event left signalled, even a zero timeout returns it. After
    // ResetEvent nothing is signalled, and the 30 ms wait times out.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    ResetEvent(stop);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 30), WAIT_TIMEOUT);
    CloseHandle(timer);
    CloseHandle(stop);
}

TEST(WaitForMultipleObjects, WakesWhenAnotherThreadSetsAnEvent) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::thread setter([event] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SetEvent(event);
    });
    // The 5000 ms timeout is only an upper bound; the setter signals after about 30 ms.
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // auto reset
    setter.join();
    CloseHandle(event);
}

TEST(Mutex, IsRecursiveForItsOwnerAndBlocksOthersUntilFullyReleased) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    // The owner's second wait succeeds at once because the mutex counts its acquisitions, so it
    // takes two ReleaseMutex calls to free it.
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);

    std::atomic<bool> tried{false}, acquired{false};
    std::thread other([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
        EXPECT_FALSE(ReleaseMutex(mutex));  // not the owner
        tried = true;
        EXPECT_EQ(WaitForSingleObject(mutex, 60000), WAIT_OBJECT_0);
        acquired = true;
        ReleaseMutex(mutex);
    });
    // Held until the other thread has tried it, however late that thread runs.
    while (!tried.load()) std::this_thread::yield();
    EXPECT_TRUE(ReleaseMutex(mutex));
    // After one release the mutex is still held once, so the other thread's 60 s wait must not
    // have returned within these 30 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(acquired.load());  // still held once
    EXPECT_TRUE(ReleaseMutex(mutex));
    other.join();
    EXPECT_TRUE(acquired.load());
    CloseHandle(mutex);
}

// Thread routine that returns its parameter, cast back from a pointer, after 20 ms, so the first
// wait on its handle really blocks.
DWORD returnParameter(LPVOID parameter) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

TEST(Thread, HandleSignalsWhenTheRoutineReturnsAndKeepsItsExitCode) {
    HANDLE thread =
        CreateThread(nullptr, 0, returnParameter, reinterpret_cast<LPVOID>(42), 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    CloseHandle(thread);
}

// Whether the thread sleeps (in a wait), from its state in /proc.
bool sleeping(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows ") " after the command name. That name may itself contain ')',
    // which is why the last one is searched for.
    const auto end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

// SDL shows a message box in a forked process, which ends through exit() when it cannot reach the
// display: the copy of a wait that another thread was in, with no thread left to finish it, must
// not keep that process from ending.
TEST(WaitForMultipleObjects, ProcessForkedDuringAWaitEndsThroughExit) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<pid_t> waiterId{0};
    std::thread waiter([&] {
        waiterId = gettid();
        WaitForSingleObject(event, INFINITE);
    });
    // Polls for up to 60 s until the waiter has stored its id and /proc shows it sleeping, so the
    // fork happens while that thread is inside the wait.
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while ((waiterId == 0 || !sleeping(waiterId)) && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(sleeping(waiterId)) << "the other thread waits";

    const pid_t child = fork();
    // The child calls exit() at once. The test only looks at whether that process ends, and ends
    // with status 0.
    if (child == 0) std::exit(0);
    const auto exitLimit = Clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < exitLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A child still running after 60 s is killed and reaped, so the test leaves no process behind.
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(ended, child) << "the forked process still runs";
    // The exit status is checked only when the child ended on its own.
    EXPECT_TRUE(ended != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

    // Setting the event lets the waiter's INFINITE wait return, so the thread can be joined.
    SetEvent(event);
    waiter.join();
    CloseHandle(event);
}

TEST(Handles, BadArgumentsFailInsteadOfCrashing) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // An event passed to mutex and timer calls, and null handles passed to any call, give FALSE or
    // WAIT_FAILED.
    EXPECT_FALSE(ReleaseMutex(event));
    EXPECT_FALSE(CancelWaitableTimer(event));
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));
    CloseHandle(event);
}

}  // namespace
