#include "clock_sync.h"

#include <algorithm>

namespace zekorum {

std::int64_t ClockSync::lossTimeout() const {
    if (synced()) return requestInterval;
    return std::min(firstRetry << std::min(misses_, 4), requestInterval);
}

bool ClockSync::wantsRequest(std::int64_t now) const {
    const std::int64_t since = now - lastRequest_;
    if (pending_) return since >= lossTimeout();
    return count_ < burstSamples || since >= requestInterval;
}

void ClockSync::requested(std::int64_t t0) {
    if (pending_) ++misses_;
    pending_ = true;
    pendingT0_ = t0;
    lastRequest_ = t0;
}

bool ClockSync::answered(std::int64_t t0, std::int64_t peerTime, std::int64_t t3) {
    // t0 and t3 are readings of our own clock, so t3 - t0 cannot overflow; peerTime is whatever
    // the peer sent.
    if (!pending_ || t0 != pendingT0_ || t3 < t0 || t3 - t0 > maxRoundTrip) return false;
    const std::int64_t roundTrip = t3 - t0;
    std::int64_t offset = 0;
    if (__builtin_sub_overflow(peerTime, t0 + roundTrip / 2, &offset)) return false;
    if (offset > maxOffset || offset < -maxOffset) return false;
    pending_ = false;
    misses_ = 0;
    const int slot = count_ % window;
    samples_[slot] = Sample{offset, roundTrip};
    ++count_;
    // The best sample may just have been overwritten: look through the window again.
    const int filled = std::min(count_, window);
    best_ = 0;
    for (int i = 1; i < filled; ++i) {
        if (samples_[i].roundTrip < samples_[best_].roundTrip) best_ = i;
    }
    return true;
}

std::uint32_t ClockSync::toLocal(std::uint32_t peerTicks, std::uint32_t arrivalTicks) const {
    if (!synced()) return arrivalTicks;
    // Rounded to the nearest tick; an arithmetic shift floors negative offsets as well. The
    // offset is bounded, so neither step overflows.
    const std::int64_t offsetTicks = (offset() + 32768) >> 16;
    const auto local = static_cast<std::uint32_t>(peerTicks - static_cast<std::uint32_t>(offsetTicks));
    // Compared modulo 2^32, as all game clock readings are.
    if (static_cast<std::int32_t>(local - arrivalTicks) > 0) return arrivalTicks;
    return local;
}

}  // namespace zekorum
