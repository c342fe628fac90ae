/*
 * Paces presents against a clock chosen once for the whole process: an atomic pointer holds the
 * clock that devices pick up, starting as a steady-clock wrapper, and each pacer keeps its own
 * timeline that advances one period per present.
 */
#include "refresh_pacer.h"

#include <atomic>
#include <thread>

namespace {

constexpr int kDefaultRefreshHz = 60;

class SteadyClock final : public RefreshClock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint deadline) override { std::this_thread::sleep_until(deadline); }
};

SteadyClock steadyClock;
std::atomic<RefreshClock*> chosenClock{&steadyClock};

}  // namespace

RefreshClock* RefreshClock::use(RefreshClock* clock) {
    // A null clock puts the steady clock back, so the pointer is never null.
    return chosenClock.exchange(clock != nullptr ? clock : &steadyClock);
}

RefreshClock& RefreshClock::current() {
    return *chosenClock.load();
}

void RefreshPacer::pace(int refreshHz) {
    const int hz = refreshHz > 0 ? refreshHz : kDefaultRefreshHz;
    // At 60 Hz this is one second in clock ticks divided by 60, truncated to whole ticks.
    period_ = std::chrono::duration_cast<RefreshClock::Duration>(std::chrono::seconds(1)) / hz;
    started_ = false;
}

void RefreshPacer::waitForRefresh() {
    if (!pacing()) return;
    const RefreshClock::TimePoint now = clock_.now();
    const RefreshClock::TimePoint next = last_ + period_;
    // Each on-time present lands exactly one period after the previous one, so drift does not
    // build up. A first or late present restarts the timeline at the current time.
    if (started_ && now < next) {
        clock_.sleepUntil(next);
        last_ = next;
    } else {
        last_ = now;
    }
    started_ = true;
}
