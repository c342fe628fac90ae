// What a figure's steps over the map depend on besides the map itself: the side of its square and
// whether it may climb (a figure that carries the shrink virus may not).
#pragma once

struct Gait {
    float size;
    bool climbs;
};
