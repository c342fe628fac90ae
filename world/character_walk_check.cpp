// The check of a walk by the figure's own step rules: whether a figure could have walked from one
// place to another on the map in the gaits that it had on the way, and how high it stands there.
#include <cmath>
#include <vector>

#include "character.h"
#include "map.h"
#include "match/game.h"

namespace {

// The length of the steps in which a walk is checked: shorter than a shrunk figure's side (0.2)
// and than the rest of a tile beside it, so that the tiles under the rectangle come and go one at
// a time, as under the figure's own steps (a fixed step's walk: 0.08 tiles at the fastest speed
// that power-ups give).
constexpr float checkedStepLength = 1.0f / 32.0f;

// One way that the figure may stand partway through a walk, in one of its stretches: the height
// it stands at and how much of the stretch's reach it has walked.
struct Footing {
    float height;
    float walked;
};

}  // namespace

// For each stretch, the footings worth keeping: the highest, and the one with the most reach
// left. A higher footing climbs wherever a lower one does, and one with more reach left walks on
// wherever one with less does. A footing that has taken a step in its stretch stands on the
// ground under its square, so all of those stand equally high; the only other is the one that has
// just come into the stretch and stands where the gait before left it. The two kept stand for all.
class Character::WalkFootings {
public:
    WalkFootings(std::span<const GaitStretch> stretches, float fromZ, float x, float y)
        : stretches(stretches), highest(stretches.size()), freshest(stretches.size()) {
        add(0, {fromZ, 0.0f});
        changeGaits(x, y);
    }

    // One step of `length` tiles onto the place (x, y): each footing takes it in its own gait
    // where its reach and the map allow, and then may change to a later gait there.
    void step(float x, float y, float length) {
        Map& map = *game->getMap();
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            const GaitStretch& stretch = stretches[i];
            const Rect tentative{x, y, stretch.gait.size, stretch.gait.size};
            const std::optional<Footing> before[] = {highest[i], freshest[i]};
            highest[i].reset();
            freshest[i].reset();
            for (const auto& footing : before) {
                if (!footing || !(footing->walked + length <= stretch.reach)) continue;
                if (stepOnto(tentative, footing->height, stretch.gait.climbs) != StepOutcome::Taken)
                    continue;
                add(i, {static_cast<float>(map.maxHeightUnder(tentative)),
                        footing->walked + length});
            }
        }
        changeGaits(x, y);
    }

    // The highest that any footing stands, or nothing when the walk has no footing left.
    std::optional<float> highestHeight() const {
        std::optional<float> height;
        for (const auto& footing : highest)
            if (footing && (!height || footing->height > *height)) height = footing->height;
        return height;
    }

private:
    void add(std::size_t stretch, Footing footing) {
        std::optional<Footing>& high = highest[stretch];
        if (!high || footing.height > high->height ||
            (footing.height == high->height && footing.walked < high->walked))
            high = footing;
        std::optional<Footing>& fresh = freshest[stretch];
        if (!fresh || footing.walked < fresh->walked ||
            (footing.walked == fresh->walked && footing.height > fresh->height))
            fresh = footing;
    }

    // A figure whose gait changes keeps its height until its next step; it grows only where its
    // larger square lies on the map and at most one level above it, as it grows by itself.
    void changeGaits(float x, float y) {
        for (std::size_t i = 1; i < stretches.size(); ++i) {
            const float size = stretches[i].gait.size;
            const Rect changed{x, y, size, size};
            const std::optional<Footing> before[] = {highest[i - 1], freshest[i - 1]};
            for (const auto& footing : before)
                if (footing && stepOnto(changed, footing->height, true) == StepOutcome::Taken)
                    add(i, {footing->height, 0.0f});
        }
    }

    std::span<const GaitStretch> stretches;
    std::vector<std::optional<Footing>> highest;
    std::vector<std::optional<Footing>> freshest;
};

void Character::walkStraight(WalkFootings& footings, float fromX, float fromY, float toX,
                             float toY) {
    const float length = std::abs(toX - fromX) + std::abs(toY - fromY);
    const auto steps = static_cast<int>(std::ceil(length / checkedStepLength));
    float walked = 0.0f;
    for (int step = 1; step <= steps; ++step) {
        // The last step ends on the place itself.
        const float done =
            step == steps ? 1.0f : static_cast<float>(step) * checkedStepLength / length;
        footings.step(fromX + (toX - fromX) * done, fromY + (toY - fromY) * done,
                      length * done - walked);
        walked = length * done;
    }
}

std::optional<float> Character::canWalk(std::span<const GaitStretch> stretches, float fromZ,
                                        float fromX, float fromY, float toX, float toY) {
    // Both ends on the map bound the walk (and leave no place that is no number).
    Map& map = *game->getMap();
    if (stretches.empty() || map.isRectOutside({fromX, fromY, 0.0f, 0.0f}) ||
        map.isRectOutside({toX, toY, 0.0f, 0.0f}))
        return std::nullopt;
    std::optional<float> height;
    for (const bool acrossFirst : {true, false}) {
        const float cornerX = acrossFirst ? toX : fromX;
        const float cornerY = acrossFirst ? fromY : toY;
        WalkFootings footings(stretches, fromZ, fromX, fromY);
        walkStraight(footings, fromX, fromY, cornerX, cornerY);
        walkStraight(footings, cornerX, cornerY, toX, toY);
        const std::optional<float> reached = footings.highestHeight();
        if (reached && (!height || *reached > *height)) height = reached;
    }
    return height;
}
