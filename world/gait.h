// What a figure's steps over the map depend on besides the map itself: the side of its square and
// whether it may climb (a figure that carries the shrink virus may not).
#pragma once

struct Gait {
    float size;
    bool climbs;

    bool operator==(const Gait&) const = default;
};

// A part of a walk that a figure may have walked in one gait: at most `reach` tiles of the walk.
// A walk goes through its stretches in turn, as a virus starting or ending changes the gait
// between two steps.
struct GaitStretch {
    Gait gait;
    float reach;
};
