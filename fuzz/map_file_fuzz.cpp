// libFuzzer entry point for the map file: any bytes are either refused by Map::load or read into a
// grid whose every query stays inside it. No tile textures are set up, so the tiles are read
// without them, as a map read for its tiles alone is.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "world/map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Map map;
    if (!map.load(fuzzing::writeInputFile(data, size).c_str())) return 0;
    const int cols = map.getCols();
    const int rows = map.getRows();
    if (cols <= 0 || rows <= 0) __builtin_trap();
    // The corners and a point far outside reach tiles of the grid, with heights that it holds.
    const float points[][2] = {{0.0f, 0.0f},
                               {cols - 0.5f, rows - 0.5f},
                               {-1e30f, 1e30f},
                               {static_cast<float>(cols), static_cast<float>(rows)}};
    for (const auto& point : points) {
        if (map.tileAt(point) == nullptr || map.heightAt(point) < 0) __builtin_trap();
    }
    // Starting places, on spawn points and on free ground near them once all are taken, lie
    // inside the grid.
    for (int i = 0; i < 16; ++i) {
        const Point spawn = map.takeStartingPlace(0.5f);
        const float position[2] = {spawn.x, spawn.y};
        if (map.isPointOutside(position)) __builtin_trap();
    }
    return 0;
}
