// Small hand-made maps for tests: one string per row, one digit per tile giving its height. Tiles
// listed as spawn points get the kind S.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "world/map.h"

// The map file of the heights, with spawn points on the listed tiles (column, row).
inline std::string mapText(const std::vector<std::string>& rows,
                           const std::vector<std::pair<int, int>>& spawns = {}) {
    std::ostringstream text;
    text << rows.front().size() << ' ' << rows.size() << '\n';
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
            bool spawn = false;
            for (const auto& tile : spawns) spawn = spawn || tile == std::make_pair(col, row);
            text << rows[row][col] << " 0 0 " << (spawn ? 'S' : '-') << " 0 ";
        }
        text << '\n';
    }
    return text.str();
}

// The map of the heights, read through Map::load.
inline std::unique_ptr<Map> heightMap(const std::vector<std::string>& rows) {
    const std::string path = ::testing::TempDir() + "bombs_height_map.map";
    std::ofstream(path) << mapText(rows);
    auto map = std::make_unique<Map>();
    EXPECT_TRUE(map->load(path.c_str()));
    std::remove(path.c_str());
    return map;
}
