#include "clock_sync.h"

namespace zekorum {

bool ClockSync::wantsRequest(std::int64_t now) const {
    return (!pending_ && count_ < burstSamples) || now - lastRequest_ >= requestInterval;
}

void ClockSync::requested(std::int64_t t0) {
    pending_ = true;
    pendingT0_ = t0;
    lastRequest_ = t0;
}

bool ClockSync::answered(std::int64_t t0, std::int64_t peerTime, std::int64_t t3) {
    if (!pending_ || t0 != pendingT0_ || t3 < t0) return false;
    pending_ = false;
    const int slot = count_ % window;
    samples_[slot] = Sample{peerTime - (t0 + (t3 - t0) / 2), t3 - t0};
    ++count_;
    // The best sample may just have been overwritten: look through the window again.
    const int filled = count_ < window ? count_ : window;
    best_ = 0;
    for (int i = 1; i < filled; ++i) {
        if (samples_[i].roundTrip < samples_[best_].roundTrip) best_ = i;
    }
    return true;
}

std::uint32_t ClockSync::toLocal(std::uint32_t peerTicks, std::uint32_t arrivalTicks) const {
    if (!synced()) return arrivalTicks;
    // Rounded to the nearest tick; an arithmetic shift floors negative offsets as well.
    const std::int64_t offsetTicks = (offset() + 32768) >> 16;
    const auto local = static_cast<std::uint32_t>(peerTicks - static_cast<std::uint32_t>(offsetTicks));
    // Compared modulo 2^32, as all game clock readings are.
    if (static_cast<std::int32_t>(local - arrivalTicks) > 0) return arrivalTicks;
    return local;
}

}  // namespace zekorum
