// How far and where the host lets a joining player's movement report place the player's figure:
// no farther than the figure could have walked since the last place that the host took from a
// report (or since the round placed it), and only where the host's own map lets the figure walk
// from there, so that a report carries a figure neither across the map at once nor through walls,
// onto heights it cannot climb or off the map. The figure is held to what it was at each moment
// of the walk: the speed and gait it had before a change (a virus starting or ending, a power-up)
// count only until then.
#pragma once

#include <cstdint>
#include <vector>

#include "world/gait.h"

class Character;

class ReportedWalk {
public:
    // The figure stands where it stands at the clock time `at` (ticks), with the speed and gait
    // it has then.
    ReportedWalk(Character& figure, std::uint32_t at);

    // Notes the figure's speed and gait at the clock time `now`; a change from what it had is
    // counted from then on. The host calls it in every fixed step.
    void follow(Character& figure, std::uint32_t now);

    // Takes the place (x, y) sent at the clock time sentAt when the figure could have walked
    // there from the last place taken, and counts the walk from there; answers false and changes
    // nothing otherwise (but for noting the figure as it is at `now`).
    // The walk's length is counted along the map's axes, the figure's own ways, against the
    // speed that the figure had at each moment since the last place taken; a speed that it had
    // before a change counts until a quarter of a second after it, as the player's machine
    // learns of the change a delay later than the host made it. The place may lie beyond that
    // walk by the margin at the speed that the figure had when the report was sent. The margin is
    // one for the whole walk, given back only by time in which the figure walked less than it
    // could: a margin for each report would let a quick run of reports carry the figure any
    // distance. A send time before the last one taken counts as that one, and a position that is
    // no number is never reached.
    // The way there must also be one that the figure could walk on the host's map by its own
    // steps (Character::canWalk) from the height it stood at on the last place taken, in the
    // gaits that it had in turn, each for no more of the walk than its speed covers in that gait's
    // time: a joining machine reports every turn and stop of its figure, so that an honest
    // report lies straight along an axis from the one before.
    bool take(float x, float y, std::uint32_t sentAt, std::uint32_t now, Character& figure);

    // How far (tiles) the places that a figure of the speed reports may lie beyond its walk, all
    // reports together.
    static float margin(float speed);

    // The height at which the figure stands on the last place taken.
    float height() const { return z; }

    // Whether a report sent at the clock time sentAt came before the host last placed the figure
    // itself (the round placed it, or a report was refused): it gives a place of the figure that
    // the host has replaced since, and that the player's machine replaces as it learns of it.
    bool isOutdated(std::uint32_t sentAt) const;

    // From here on the figure is counted from the host's own place at the time `at` (a report
    // was refused); the margin stays as spent.
    void restart(Character& figure, std::uint32_t at);

private:
    // The figure as it was from a clock time on, until the next form's time.
    struct Form {
        std::uint32_t since;
        float speed;
        Gait gait;
    };

    // Seconds from the time `at` to the clock time t, negative for a time before it.
    float secondsAfterAt(std::uint32_t t) const;
    // Forgets the forms that the figure can no longer have had at the time `at` or after it.
    void forgetPastForms();

    float x;
    float y;
    float z;
    std::uint32_t at;
    // When the host last placed the figure itself.
    std::uint32_t placedAt;
    // In the order of their times; the first is the one that the figure may have had at `at`.
    std::vector<Form> forms;
    // How much of the margin (tiles) the walk so far has taken.
    float marginSpent = 0.0f;
};
