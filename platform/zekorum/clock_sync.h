// The offset between a peer's game clock and ours, from NTP-style exchanges: a request leaves at
// our time t0, the peer answers with its time t1, the answer arrives at our time t3. Then the
// round trip is t3 - t0 and the peer's clock reads t1 - (t0 + t3) / 2 ahead of ours, within half
// the round trip. Of the recent samples the one with the smallest round trip counts.
#pragma once

#include <array>
#include <cstdint>

namespace zekorum {

class ClockSync {
public:
    // Samples taken one after the other at connection, before the slower rhythm.
    static constexpr int burstSamples = 8;
    // The rhythm after the burst, and the time after which a request counts as lost once a
    // sample exists (all times in fine ticks: 1/65536 of a game clock tick).
    static constexpr std::int64_t requestInterval = 1024 * 65536;  // one second
    // Before the first sample a lost request is repeated sooner: after a quarter second, then
    // after twice as long each time, up to the rhythm above.
    static constexpr std::int64_t firstRetry = 256 * 65536;
    // Samples beyond these are no measurement: a round trip longer than two seconds, or a peer
    // clock more than about 136 years (2^32 s) away from ours.
    static constexpr std::int64_t maxRoundTrip = 2 * requestInterval;
    static constexpr std::int64_t maxOffset = std::int64_t{1} << 58;

    // Whether a request should leave now.
    bool wantsRequest(std::int64_t now) const;
    void requested(std::int64_t t0);
    // Takes the answer to the request that is outstanding. Answers false and changes nothing for
    // an answer to any other request and for one that implies an absurd offset or round trip.
    bool answered(std::int64_t t0, std::int64_t peerTime, std::int64_t t3);

    bool synced() const { return count_ > 0; }
    // Peer clock minus ours, in fine ticks, of the best recent sample.
    std::int64_t offset() const { return samples_[best_].offset; }
    std::int64_t roundTrip() const { return samples_[best_].roundTrip; }

    // A peer's send time (its game clock ticks) in our game clock, never later than the arrival;
    // before the first sample, the arrival itself.
    std::uint32_t toLocal(std::uint32_t peerTicks, std::uint32_t arrivalTicks) const;

private:
    struct Sample {
        std::int64_t offset = 0;
        std::int64_t roundTrip = 0;
    };
    static constexpr int window = 16;

    std::int64_t lossTimeout() const;

    std::array<Sample, window> samples_{};
    int count_ = 0;  // samples taken in all
    int best_ = 0;
    bool pending_ = false;
    int misses_ = 0;  // requests lost since the last sample
    std::int64_t pendingT0_ = 0;
    std::int64_t lastRequest_ = 0;
};

}  // namespace zekorum
