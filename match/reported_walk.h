// How far and where the host lets a joining player's movement report place the player's figure:
// no farther than the figure could have walked since the last place that the host took from a
// report (or since the round placed it), and only where the host's own map lets the figure walk
// from there, so that a report carries a figure neither across the map at once nor through walls,
// onto heights it cannot climb or off the map.
#pragma once

#include <cstdint>

#include "world/gait.h"

class Character;

// The longest delay (seconds) of a movement report that the host makes up for. A report that took
// longer comes over no working connection, and its send time is its sender's own word: a delay
// made up without a bound would have the figure walk any distance at once.
inline constexpr float maxReportDelay = 1.0f;

class ReportedWalk {
public:
    // The figure stands where it stands at the clock time `at` (ticks), with the speed and gait
    // it has then.
    ReportedWalk(Character& figure, std::uint32_t at);

    // Takes the place (x, y) sent at the clock time sentAt when the figure could have walked
    // there from the last place taken, at the higher of its speed then and now (a virus or
    // power-up may have changed it on the way, a delay earlier here than on the sender's
    // machine), and counts the walk from there; answers false and changes nothing otherwise. The
    // walk is counted along the map's axes, the figure's own ways, with a margin for a report
    // that came later than the one before it. The margin is one for the whole walk, given back
    // only by time in which the figure walked less than it could: a margin for each report would
    // let a quick run of reports carry the figure any distance. A send time before the last one
    // taken counts as that one, and a position that is no number is never reached.
    // The way there must also be one that the figure could walk on the host's map by its own
    // steps (Character::canWalk), in its gait then or in its gait now, for the same reason as
    // the speed: a joining machine reports every turn and stop of its figure, so that an honest
    // report lies straight along an axis from the one before, but a shrink virus may have
    // started or ended on the way, here earlier than there.
    bool take(float x, float y, std::uint32_t sentAt, Character& figure);

    // From here on the figure is counted from the host's own place at the time `at` (a report
    // was refused); the margin stays as spent.
    void restart(Character& figure, std::uint32_t at);

private:
    float x;
    float y;
    std::uint32_t at;
    float speed;
    Gait gait;
    // How much of the margin (tiles) the walk so far has taken.
    float marginSpent = 0.0f;
};
