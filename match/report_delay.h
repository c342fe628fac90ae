// How much of a movement report's delay the host makes up for, walking the figure on from the
// reported place. The delay is the host's clock minus the report's send time, and the send time is
// its sender's word: a sender that stamped its reports old on a fast link would have the host walk
// its figure ahead of every place that it reported, out of a blast that its own reports walk into.
// The host makes up for no more than the player's link shows: half the round trip that the host
// measures itself (the library places a sender's times in our clock as if both ways took half of
// it, so that an honest report's delay comes to about that), and the jitter of a bad link on top.
// A link's round trip is the sender's to shape as well (a machine that holds back its answers to
// the library's clock requests looks far away), so the make-up has a ceiling that a bad honest
// link stays below: over a slower link the player's figure on the host lags a little behind the
// player's own screen.
#pragma once

#include <algorithm>
#include <cstdint>

// The longest delay (seconds) of a message of the host's that a movement report may not yet know
// of. A message that took longer comes over no working connection.
inline constexpr float maxReportDelay = 1.0f;
inline constexpr auto maxReportDelayTicks = static_cast<std::uint32_t>(maxReportDelay * 1000.0f);

// How much later than half its link's round trip an honest report may come (seconds): a link whose
// delay varies by 40 ms each way, and whose shortest round trip set the clocks, delivers a report
// up to about 80 ms later than that, and a busy machine's pass adds a few fixed steps.
inline constexpr float reportJitterSeconds = 0.15f;

// The most of a report's delay that the host makes up for (seconds), whatever the link: a bad
// link (80 to 120 ms each way) needs about 0.22 s of it.
inline constexpr float maxMadeUpDelay = 0.35f;

// The longest that the host believes a message to take over a link of the measured round trip
// (clock ticks, counted as milliseconds as the match counts every delay), in seconds: half the
// round trip, the jitter on top, and never more than maxMadeUpDelay. The host makes up for so much
// of a report's delay, walking the figure on from the reported place.
inline float linkDelay(std::uint32_t roundTripTicks) {
    const float halfRoundTrip = static_cast<float>(roundTripTicks) * 0.001f / 2.0f;
    return std::min(halfRoundTrip + reportJitterSeconds, maxMadeUpDelay);
}
