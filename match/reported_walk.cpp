#include "reported_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "world/character.h"
#include "world/character_stats.h"

namespace {

// The margin: a previous report that came up to this much later than its send time shows (its
// delay jittered, or a lost datagram was sent again) leaves this much more walk in the next, and
// half a tile covers a step that a collision took back on one machine and not on the other.
constexpr float lateReportSeconds = 0.25f;
constexpr float marginTiles = 0.5f;

// Whether the clock time b lies after a, compared by difference so that the clock's wrap changes
// nothing.
bool isLater(std::uint32_t b, std::uint32_t a) {
    return static_cast<std::int32_t>(b - a) > 0;
}

}  // namespace

ReportedWalk::ReportedWalk(Character& figure, std::uint32_t at) : at(at) {
    restart(figure, at);
}

bool ReportedWalk::take(float toX, float toY, std::uint32_t sentAt, Character& figure) {
    CharacterStats stats;
    const float speedNow = figure.getStats(stats).speed;
    const Gait gaitNow = figure.getGait();
    // Clock ticks counted as milliseconds, as the match counts every delay.
    const float seconds =
        isLater(sentAt, at) ? static_cast<float>(sentAt - at) * 0.001f : 0.0f;
    const float fastest = std::max(speed, speedNow);
    const float beyondWalk = std::abs(toX - x) + std::abs(toY - y) - fastest * seconds;
    const float margin = fastest * lateReportSeconds + marginTiles;
    if (!(beyondWalk <= margin - marginSpent)) return false;
    if (!Character::canWalk(gait, x, y, toX, toY) && !Character::canWalk(gaitNow, x, y, toX, toY))
        return false;
    marginSpent = std::max(0.0f, marginSpent + beyondWalk);
    x = toX;
    y = toY;
    if (isLater(sentAt, at)) at = sentAt;
    speed = speedNow;
    gait = gaitNow;
    return true;
}

void ReportedWalk::restart(Character& figure, std::uint32_t when) {
    const Rect& here = *figure.getPosition();
    x = here.x;
    y = here.y;
    if (isLater(when, at)) at = when;
    CharacterStats stats;
    speed = figure.getStats(stats).speed;
    gait = figure.getGait();
}
