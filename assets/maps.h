// The ten level maps, "maps/map0.map" to "maps/map9.map".
#pragma once

#include <string>
#include <vector>

namespace assets {

struct MapFile {
    std::string path;
    std::string text;
};

std::vector<MapFile> makeMaps();

}  // namespace assets
