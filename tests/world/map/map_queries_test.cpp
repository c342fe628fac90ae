// The map's queries at and beyond the grid's edges, and the dealing of spawn points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "map_fixture.h"

using namespace maptest;

namespace {

// 5 columns by 4 rows; every tile's height is 10 x row + col, so that a height names its tile.
std::unique_ptr<Map> numberedMap() {
    return mapOf({"0 1 2 3 4", "10 11 12 13 14", "20 21 22 23 24", "30 31 32 33 34"});
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

TEST(MapQueries, TileAtClampsEveryPositionIntoTheGrid) {
    auto map = numberedMap();
    struct Case {
        float x, y;
        int height;
    } cases[] = {
        {2.5f, 1.5f, 12}, {-0.5f, 3.2f, 30}, {5 + 5, 4, 34},      {4.999f, 3.999f, 34},
        {5, 0, 4},        {0, 4, 30},        {-1e30f, 1e30f, 30}, {inf, -inf, 4},
        {nan, 2.5f, 20},  {1.0f, 1.0f, 11},
    };
    for (const Case& c : cases) {
        const float position[2] = {c.x, c.y};
        EXPECT_EQ(map->tileAt(position)->height, c.height) << c.x << ", " << c.y;
        EXPECT_EQ(map->heightAt(position), c.height) << c.x << ", " << c.y;
    }
}

TEST(MapQueries, PointsOnTheFarBordersAreOutside) {
    auto map = numberedMap();
    struct Case {
        float x, y;
        bool outside;
    } cases[] = {
        {5, 0, true},       {4.999f, 0, false},  {-0.0001f, 0, true}, {0, 0, false},  {0, 4, true},
        {0, 3.999f, false}, {0, -0.0001f, true}, {nan, 1, true},      {1, nan, true},
    };
    for (const Case& c : cases) {
        const float position[2] = {c.x, c.y};
        EXPECT_EQ(map->isPointOutside(position), c.outside) << c.x << ", " << c.y;
    }
}

TEST(MapQueries, TilesOutsideTheGrid) {
    auto map = numberedMap();
    const int cases[][3] = {{0, 0, false}, {4, 3, false}, {-1, 0, true},
                            {0, -1, true}, {5, 0, true},  {0, 4, true}};
    for (const auto& c : cases) {
        const int tile[2] = {c[0], c[1]};
        EXPECT_EQ(map->isTileOutside(tile), c[2] != 0) << c[0] << ", " << c[1];
    }
}

TEST(MapQueries, ARectangleIsOutsideWhenEitherExtremeCornerIs) {
    auto map = numberedMap();
    EXPECT_TRUE(map->isRectOutside({4.5f, 1, 0.5f, 0.5f})) << "right edge on the border";
    EXPECT_FALSE(map->isRectOutside({4.25f, 1, 0.5f, 0.5f}));
    EXPECT_TRUE(map->isRectOutside({1, 3.5f, 0.5f, 0.5f})) << "bottom edge on the border";
    EXPECT_TRUE(map->isRectOutside({-0.25f, 1, 0.5f, 0.5f}));
    EXPECT_FALSE(map->isRectOutside({0, 0, 0.5f, 0.5f}));
}

// Each of the four corners of (1, 1, 1, 1) lies on a border and counts with the tile beyond it.
TEST(MapQueries, MaxHeightUnderLooksAtTheTilesOfTheFourCorners) {
    const std::vector<std::vector<std::string>> maps = {
        {"0 0 0 0", "0 7 0 0", "0 0 0 0", "0 0 0 0"},
        {"0 0 0 0", "0 0 7 0", "0 0 0 0", "0 0 0 0"},
        {"0 0 0 0", "0 0 0 0", "0 7 0 0", "0 0 0 0"},
        {"0 0 0 0", "0 0 0 0", "0 0 7 0", "0 0 0 0"},
    };
    for (const auto& rows : maps) EXPECT_EQ(mapOf(rows)->maxHeightUnder({1, 1, 1, 1}), 7);
    // Tiles around the corners do not count, and corners beyond the grid count with its edge.
    auto ring = mapOf({"5 5 5 5", "5 1 1 5", "5 1 2 5", "5 5 5 3"});
    EXPECT_EQ(ring->maxHeightUnder({1.1f, 1.1f, 0.8f, 0.8f}), 1);
    EXPECT_EQ(ring->maxHeightUnder({1.1f, 1.1f, 1.8f, 1.8f}), 2);
    EXPECT_EQ(ring->maxHeightUnder({3.5f, 3.5f, 2.0f, 2.0f}), 3);
}

TEST(MapSpawnPoints, EachIsTakenOnceThenNoneIsLeft) {
    auto map = mapOf({"0S 0 0", "0 0S 0", "0 0 3S"});
    std::vector<std::pair<float, float>> spawns;
    while (const std::optional<Point> p = map->takeRandomSpawnPoint())
        spawns.emplace_back(p->x, p->y);
    std::sort(spawns.begin(), spawns.end());
    const std::vector<std::pair<float, float>> all = {
        {0.495f, 0.495f}, {1.495f, 1.495f}, {2.495f, 2.495f}};
    EXPECT_EQ(spawns, all);
    EXPECT_FALSE(mapOf({"2 0", "0 0"})->takeRandomSpawnPoint().has_value());
}

Rect squareAround(Point centre) {
    return {centre.x - 0.25f, centre.y - 0.25f, 0.5f, 0.5f};
}

// Every figure of a round starts on free ground: the spawn points first, then places near them at
// a spawn point's height, on the map, with a figure's side of room between it and every other, so
// that a figure can walk out between any two neighbours.
TEST(MapStartingPlaces, TheSpawnPointsComeFirstThenFreeGroundNearThemAtTheirHeight) {
    // Rounded down by a little for the sums of the places' coordinates.
    const float room = 0.5f - 1e-4f;
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int figures;
    } cases[] = {
        {"four spawn points, sixteen figures",
         {"0 0 0 0 0 0", "0 0S 0 0 0S 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0S 0 0 0S 0",
          "0 0 0 0 0 0"},
         16},
        {"one spawn point, two figures", {"0 0 0", "0 0S 0", "0 0 0"}, 2},
        {"no spawn point, sixteen figures", {"0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}, 16},
        // The ground beside the raised spawn point is lower, and a wall stands next to it.
        {"a raised spawn point beside a wall",
         {"0 0 0 0 0", "0 2 2 9 0", "0 2 2S 9 0", "0 2 2 9 0", "0 0 0 0 0"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = mapOf(c.rows);
        std::vector<Point> spawnPoints;
        {
            auto copy = mapOf(c.rows);
            while (const std::optional<Point> p = copy->takeRandomSpawnPoint()) spawnPoints.push_back(*p);
        }
        if (spawnPoints.empty()) spawnPoints.push_back({0.495f, 0.495f});
        std::vector<int> spawnHeights;
        for (Point p : spawnPoints) spawnHeights.push_back(map->maxHeightUnder(squareAround(p)));

        std::vector<Rect> squares;
        for (int i = 0; i < c.figures; ++i) {
            const Point place = map->takeStartingPlace(0.5f);
            const Rect square = squareAround(place);
            if (i < static_cast<int>(spawnPoints.size())) {
                EXPECT_TRUE(std::any_of(spawnPoints.begin(), spawnPoints.end(), [&](Point p) {
                    return p.x == place.x && p.y == place.y;
                })) << "figure " << i << " not on a spawn point";
            }
            EXPECT_FALSE(map->isRectOutside(square)) << "figure " << i;
            EXPECT_NE(std::find(spawnHeights.begin(), spawnHeights.end(),
                                map->maxHeightUnder(square)),
                      spawnHeights.end())
                << "figure " << i << " at height " << map->maxHeightUnder(square);
            for (std::size_t j = 0; j < squares.size(); ++j) {
                const Rect& other = squares[j];
                const bool apart =
                    square.x >= other.x + other.w + room || other.x >= square.x + square.w + room ||
                    square.y >= other.y + other.h + room || other.y >= square.y + square.h + room;
                EXPECT_TRUE(apart) << "figures " << i << " and " << j;
            }
            squares.push_back(square);
        }
    }
}

TEST(MapStartingPlaces, WhereNoFreeGroundIsLeftTheSpawnPointIsTakenAgain) {
    auto map = mapOf({"0S"});
    for (int i = 0; i < 3; ++i) {
        const Point place = map->takeStartingPlace(0.5f);
        EXPECT_FLOAT_EQ(place.x, 0.495f) << i;
        EXPECT_FLOAT_EQ(place.y, 0.495f) << i;
    }
}

}  // namespace
