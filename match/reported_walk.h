// How far the host lets a joining player's movement report place the player's figure: no farther
// than the figure could have walked since the last place that the host took from a report (or
// since the round placed it), so that a report cannot carry a figure across the map, through
// walls or onto far power-ups at once.
#pragma once

#include <cstdint>

// The longest delay (seconds) of a movement report that the host makes up for. A report that took
// longer comes over no working connection, and its send time is its sender's own word: a delay
// made up without a bound would have the figure walk any distance at once.
inline constexpr float maxReportDelay = 1.0f;

class ReportedWalk {
public:
    // The figure stands at (x, y) at the clock time `at` (ticks), with the speed it has then.
    ReportedWalk(float x, float y, std::uint32_t at, float speed);

    // Whether a figure could have walked from the last place taken to (x, y) by the clock time
    // sentAt, at the higher of its speed then and now (a virus or power-up may have changed it
    // on the way, a delay earlier here than on the sender's machine). The walk is counted along
    // the map's axes, the figure's own ways, with a margin for a report that came later than the
    // one before it. A position that is no number is never reached.
    bool reaches(float x, float y, std::uint32_t sentAt, float speed) const;

    // From here on the figure is counted from (x, y) at the time `at`.
    void restart(float x, float y, std::uint32_t at, float speed);

private:
    float x;
    float y;
    std::uint32_t at;
    float speed;
};
