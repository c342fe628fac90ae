// The homing bomb's path search on the largest shipped map (maps/map9.map, 24 x 24, from the run
// directory): corner to corner, and towards a goal off the map, which expands every tile before it
// answers that there is no route. The reference is the copy of the back buffer
// (reference_bench.cpp) in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "world/map.h"
#include "world/path_finder.h"

namespace {

Map& largestMap() {
    static Map* map = [] {
        auto* loaded = new Map;
        const std::string path = std::string(PYRELLE_RUN_DIR) + "/maps/map9.map";
        if (!loaded->load(path.c_str())) throw std::runtime_error("cannot load " + path);
        return loaded;
    }();
    return *map;
}

void search(benchmark::State& state, float goalX, float goalY) {
    Map& map = largestMap();
    Pathfinder pathfinder(&map);
    const float start[2] = {0.5f, 0.5f};
    const float goal[2] = {goalX, goalY};
    for (auto _ : state) {
        benchmark::DoNotOptimize(pathfinder.findPath(start, goal));
    }
}

void cornerToCorner(benchmark::State& state) {
    Map& map = largestMap();
    search(state, static_cast<float>(map.getCols()) - 0.5f,
           static_cast<float>(map.getRows()) - 0.5f);
}
BENCHMARK(cornerToCorner)->Unit(benchmark::kMicrosecond);

void noRoute(benchmark::State& state) {
    search(state, -1.5f, 0.5f);
}
BENCHMARK(noRoute)->Unit(benchmark::kMicrosecond);

}  // namespace
