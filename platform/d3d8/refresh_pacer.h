// Full-screen presentation waits for the display's next refresh, as presentation interval ONE
// asks: with no vertical blank to wait on (the picture goes through the window's own surface),
// the refreshes are a steady timeline of the display mode's period, and each Present sleeps until
// the next one. In a window Present is immediate.
#pragma once

#include <chrono>

// The time that presents are paced on: the steady clock, or in tests one that records the waits.
class RefreshClock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~RefreshClock() = default;
    virtual TimePoint now() = 0;
    virtual void sleepUntil(TimePoint deadline) = 0;

    // The clock that devices made from now on pace with (the steady clock unless a test has
    // given its own, which must outlive those devices). Answers the one it replaces.
    static RefreshClock* use(RefreshClock* clock);
    static RefreshClock& current();
};

class RefreshPacer {
public:
    explicit RefreshPacer(RefreshClock& clock) : clock_(clock) {}

    // Presents are paced to refreshes of this rate from now on (hertz; 0 or less: 60); a new
    // timeline starts at the next present.
    void pace(int refreshHz);
    // Presents are immediate.
    void stop() { period_ = RefreshClock::Duration::zero(); }
    bool pacing() const { return period_ != RefreshClock::Duration::zero(); }
    RefreshClock::Duration period() const { return period_; }

    // Called just before a picture is shown: waits for the next refresh when pacing. A present
    // that comes later than its refresh does not wait, and the timeline starts again from it,
    // so that presents are never closer than one period.
    void waitForRefresh();

private:
    RefreshClock& clock_;
    RefreshClock::Duration period_ = RefreshClock::Duration::zero();
    RefreshClock::TimePoint last_{};  // the refresh of the previous present
    bool started_ = false;
};
