// Small hand-made maps for the map tests, written as map files and read through Map::load, and a
// fixture with the main window, its device and a tile texture set of solid colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/main_window_fixture.h"
#include "world/map.h"

namespace maptest {

// Writes the text as a map file and loads it; loaded tells the answer of Map::load.
std::unique_ptr<Map> loadText(const std::string& text, bool* loaded = nullptr);

// A map of one string per row, one word per tile: its height, optionally followed by a kind
// letter ("3", "0S"); every tile has top texture 0 and side texture 1.
std::unique_ptr<Map> mapOf(const std::vector<std::string>& rows);

// The tile (col, row) of a map.
Tile* tileOf(Map& map, int col, int row);

// The main window with its device, and tileTextures holding one 64 by 64 image per colour of
// tileColours, numbered in that order.
class TileSetFixture : public MainWindowFixture {
protected:
    static constexpr std::uint32_t tileColours[] = {0x2040A0, 0x30C030, 0xD0A040, 0x9030B0};

    void SetUp() override;
    void TearDown() override;
};

}  // namespace maptest
