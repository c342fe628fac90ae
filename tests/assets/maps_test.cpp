// The ten maps, read through the game's own Map::load: complete, in range, and playable (every
// spawn point reaches every other, climbing at most one height unit per tile).

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_files.h"
#include "tests/support/main_window_fixture.h"
#include "world/map.h"
#include "framework/texture_set.h"

using namespace assets_test;

namespace {

std::string mapPath(int number) {
    // mapPath(3) gives the run folder plus "/maps/map3.map".
    return runPath("maps/map" + std::to_string(number) + ".map");
}

int heightAt(Map& map, int col, int row) {
    // Asks at the tile's centre, so rounding at a tile edge cannot pick a neighbour.
    const float centre[2] = {col + 0.5f, row + 0.5f};
    return map.heightAt(centre);
}

// The map's spawn tiles.
std::vector<std::pair<int, int>> spawnTiles(Map& map) {
    std::set<std::pair<int, int>> seen;
    // Calls takeRandomSpawnPoint until it returns nothing and truncates each point to its tile.
    // The set drops repeated tiles and keeps them sorted.
    while (const std::optional<Point> p = map.takeRandomSpawnPoint())
        seen.insert({static_cast<int>(p->x), static_cast<int>(p->y)});
    return {seen.begin(), seen.end()};
}

// Tiles reachable from (x, y) by steps to an axis neighbour at most one unit higher.
std::set<std::pair<int, int>> reachableFrom(Map& map, int x, int y) {
    // Breadth-first search. seen both records the reached tiles and stops a tile from being queued
    // twice.
    std::set<std::pair<int, int>> seen{{x, y}};
    std::deque<std::pair<int, int>> queue{{x, y}};
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int next[2] = {cx + dx, cy + dy};
            if (map.isTileOutside(next)) continue;
            // Only climbing is limited and a drop of any depth passes. Reach is therefore not
            // symmetric, which is why the test searches from every spawn.
            if (heightAt(map, next[0], next[1]) - heightAt(map, cx, cy) > 1) continue;
            if (seen.insert({next[0], next[1]}).second) queue.emplace_back(next[0], next[1]);
        }
    }
    return seen;
}

// Expected columns and rows, and the fewest spawn tiles the map may have.
struct MapCase {
    int number, cols, rows, minSpawns;
};

// Lets googletest print a failing parameter as map3 instead of as raw bytes.
void PrintTo(const MapCase& c, std::ostream* out) {
    *out << "map" << c.number;
}

// The map loaded with the game's tile images, so that every texture number names an image.
class EveryMap : public MainWindowFixture, public testing::WithParamInterface<MapCase> {
protected:
    // Order matters: the base SetUp provides device() for the texture set, and the tile textures
    // exist before the map is loaded.
    void SetUp() override {
        MainWindowFixture::SetUp();
        tileTextures = new TextureSet(runPath("grfx/tiles"), "bmp", device());
        // A failed load is stored rather than asserted, so each test reports it with its own name.
        loaded = map.load(mapPath(GetParam().number).c_str());
    }
    // Frees the textures before the base fixture's TearDown, the reverse of SetUp.
    void TearDown() override {
        delete tileTextures;
        tileTextures = nullptr;
        MainWindowFixture::TearDown();
    }

    Map map;
    bool loaded = false;
};

}  // namespace

TEST_P(EveryMap, LoadsWithItsSizeAndEveryTileInRange) {
    ASSERT_TRUE(loaded);
    EXPECT_EQ(map.getCols(), GetParam().cols);
    EXPECT_EQ(map.getRows(), GetParam().rows);
    for (int row = 0; row < map.getRows(); ++row) {
        for (int col = 0; col < map.getCols(); ++col) {
            const float centre[2] = {col + 0.5f, row + 0.5f};
            // The centre of a tile inside the map, so the tile is expected to exist.
            const Tile* tile = map.tileAt(centre);
            EXPECT_GE(tile->height, 0);
            EXPECT_LE(tile->height, 8);
            EXPECT_NE(tile->topTexture, nullptr) << "top image of (" << col << ", " << row << ")";
            EXPECT_NE(tile->sideTexture, nullptr) << "side image of (" << col << ", " << row << ")";
        }
    }
}

TEST_P(EveryMap, EverySpawnPointReachesEveryOther) {
    ASSERT_TRUE(loaded);
    const auto spawns = spawnTiles(map);
    EXPECT_GE(static_cast<int>(spawns.size()), GetParam().minSpawns);
    for (auto [sx, sy] : spawns) {
        const auto reached = reachableFrom(map, sx, sy);
        for (auto target : spawns)
            EXPECT_TRUE(reached.count(target)) << "from spawn (" << sx << ", " << sy << ") to ("
                                               << target.first << ", " << target.second << ")";
    }
}

// The lambda names each instance by its map number, so results read Maps/EveryMap.<test>/map5.
INSTANTIATE_TEST_SUITE_P(Maps, EveryMap,
                         testing::Values(MapCase{0, 12, 12, 4}, MapCase{1, 14, 14, 4},
                                         MapCase{2, 16, 12, 4}, MapCase{3, 18, 10, 4},
                                         MapCase{4, 14, 14, 4}, MapCase{5, 20, 20, 8},
                                         MapCase{6, 16, 16, 4}, MapCase{7, 10, 8, 4},
                                         MapCase{8, 15, 11, 4}, MapCase{9, 24, 24, 16}),
                         [](const testing::TestParamInfo<MapCase>& info) {
                             return "map" + std::to_string(info.param.number);
                         });

// Between them the maps use every height and the liberties of the format, so that the game's
// reader meets each of them in real data.
TEST(Maps, TogetherUseEveryHeightAndTheFormatsLiberties) {
    std::set<int> heights;
    bool sizeLineComment = false, blankLine = false, commentLine = false,
         severalRecordsOnALine = false, lowerCaseKind = false;
    for (int n = 0; n < 10; ++n) {
        Map map;
        // Loaded without tile textures, since only heights and the text are examined here.
        ASSERT_TRUE(map.load(mapPath(n).c_str())) << "map" << n;
        for (int row = 0; row < map.getRows(); ++row)
            for (int col = 0; col < map.getCols(); ++col) heights.insert(heightAt(map, col, row));

        std::istringstream lines(readText(mapPath(n)));
        std::string line;
        // The first line is the size line, and on it only a '#' is looked for.
        std::getline(lines, line);
        sizeLineComment |= line.find('#') != std::string::npos;
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), 255u) << "map" << n;
            std::istringstream wordsOf(line);
            std::vector<std::string> words;
            for (std::string word; wordsOf >> word;) words.push_back(word);
            blankLine |= words.empty();
            commentLine |= !words.empty() && words[0] == "#";
            // A record with its kind and number has five words.
            severalRecordsOnALine |= words.size() > 5 && words[0] != "#";
            // Any word that is exactly "s" or "x" counts as a lower-case kind.
            for (const std::string& word : words) lowerCaseKind |= word == "s" || word == "x";
        }
    }
    EXPECT_EQ(heights, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(sizeLineComment && blankLine && commentLine && severalRecordsOnALine &&
                lowerCaseKind);
}
