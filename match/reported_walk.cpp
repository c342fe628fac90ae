#include "reported_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The margin: a previous report that came up to this much later than its send time shows (its
// delay jittered, or a lost datagram was sent again) leaves this much more walk in the next, and
// half a tile covers a step that a collision took back on one machine and not on the other.
constexpr float lateReportSeconds = 0.25f;
constexpr float marginTiles = 0.5f;

}  // namespace

ReportedWalk::ReportedWalk(float x, float y, std::uint32_t at, float speed)
    : x(x), y(y), at(at), speed(speed) {}

bool ReportedWalk::reaches(float toX, float toY, std::uint32_t sentAt, float speedNow) const {
    // Clock ticks counted as milliseconds, as the match counts every delay; a send time before
    // the last one taken leaves no time to walk.
    const auto ticks = static_cast<std::int32_t>(sentAt - at);
    const float seconds = static_cast<float>(std::max(ticks, 0)) * 0.001f;
    const float walkable = std::max(speed, speedNow) * (seconds + lateReportSeconds) + marginTiles;
    const float distance = std::abs(toX - x) + std::abs(toY - y);
    return distance <= walkable;
}

void ReportedWalk::restart(float toX, float toY, std::uint32_t when, float speedNow) {
    x = toX;
    y = toY;
    at = when;
    speed = speedNow;
}
