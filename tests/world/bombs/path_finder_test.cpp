// The path finder on small hand-made grids: the exact route and its tie order, climbs of more than
// one unit avoided while any other way exists, and searches that leave the grid.
#include "world/path_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "height_map.h"

namespace {

using Route = std::vector<std::pair<float, float>>;

// Searches from point to point; the route is empty when none was found.
struct Search {
    bool found;
    Route route;
};

// Each call builds its own Pathfinder on the map, so no route from an earlier search carries over.
Search search(Map& map, std::pair<float, float> from, std::pair<float, float> to) {
    Pathfinder pathfinder(&map);
    const float start[2] = {from.first, from.second};
    const float goal[2] = {to.first, to.second};
    // findPath's answer is kept before draining; popping until hasPath is false lists the
    // waypoints in order. The start tile is never among them, and the goal tile's centre comes
    // last.
    Search result{pathfinder.findPath(start, goal), {}};
    while (pathfinder.hasPath()) result.route.push_back(pathfinder.popNextWaypoint());
    return result;
}

// The name becomes the gtest parameter name through the lambda at the end of the instantiation, so
// it must be unique and usable as an identifier.
struct RouteCase {
    const char* name;
    std::vector<std::string> heights;
    std::pair<float, float> from;
    std::pair<float, float> to;
    Route route;
};

class RouteTest : public ::testing::TestWithParam<RouteCase> {};

// The route is compared exactly, so a change in how ties between equal-cost routes are broken
// fails these cases.
TEST_P(RouteTest, FollowsTheCheapestRouteInTieOrder) {
    const RouteCase& c = GetParam();
    auto map = heightMap(c.heights);
    const Search result = search(*map, c.from, c.to);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.route, c.route);
}

// Waypoints are tile centres. On a flat grid, ties go down before right from the top-left corner,
// and left before up from the bottom-right corner. StartEqualsGoal has both points in tile (1, 1),
// so the search succeeds with no waypoints. An x of -0.5 truncates to column 0, and a start at
// -1.5 lies off the grid but still reaches column 0.
INSTANTIATE_TEST_SUITE_P(
    HandMadeGrids, RouteTest,
    ::testing::Values(
        RouteCase{"StartEqualsGoal", {"000", "000", "000"}, {1.2f, 1.7f}, {1.9f, 1.1f}, {}},
        RouteCase{"FlatDownAndRight",
                  {"000", "000", "000"},
                  {0.5f, 0.5f},
                  {2.5f, 2.5f},
                  {{0.5f, 1.5f}, {0.5f, 2.5f}, {1.5f, 2.5f}, {2.5f, 2.5f}}},
        RouteCase{"FlatUpAndLeft",
                  {"000", "000", "000"},
                  {2.5f, 2.5f},
                  {0.5f, 0.5f},
                  {{1.5f, 2.5f}, {0.5f, 2.5f}, {0.5f, 1.5f}, {0.5f, 0.5f}}},
        RouteCase{"OneStep", {"000", "000", "000"}, {1.5f, 1.5f}, {1.5f, 0.5f}, {{1.5f, 0.5f}}},
        RouteCase{
            "AroundAWallTwoUnitsHigh",
            {"020", "020", "000"},
            {0.5f, 0.5f},
            {2.5f, 0.5f},
            {{0.5f, 1.5f}, {0.5f, 2.5f}, {1.5f, 2.5f}, {2.5f, 2.5f}, {2.5f, 1.5f}, {2.5f, 0.5f}}},
        RouteCase{"OverAWallWithoutGapOnce",
                  {"020", "020", "020"},
                  {0.5f, 0.5f},
                  {2.5f, 0.5f},
                  {{1.5f, 0.5f}, {2.5f, 0.5f}}},
        RouteCase{"ClimbsOfOneAndDropsCostNothingExtra",
                  {"0121", "0000"},
                  {0.5f, 0.5f},
                  {3.5f, 0.5f},
                  {{1.5f, 0.5f}, {2.5f, 0.5f}, {3.5f, 0.5f}}},
        RouteCase{"DropsOfAnyHeight",
                  {"9520", "9999"},
                  {0.5f, 0.5f},
                  {3.5f, 0.5f},
                  {{1.5f, 0.5f}, {2.5f, 0.5f}, {3.5f, 0.5f}}},
        RouteCase{"PointJustLeftOfTheGridTruncatesIntoIt",
                  {"000", "000"},
                  {2.5f, 0.5f},
                  {-0.5f, 0.5f},
                  {{1.5f, 0.5f}, {0.5f, 0.5f}}},
        RouteCase{"StartOffTheGridEntersIt",
                  {"000", "000"},
                  {-1.5f, 1.5f},
                  {1.5f, 1.5f},
                  {{0.5f, 1.5f}, {1.5f, 1.5f}}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// The route goes down column 0 to row 4, crosses to column 4, and comes back up. That makes 4 + 2
// + 2 + 4 = 12 waypoints, with index 5 at (2.5, 4.5) in the wall's column.
TEST(PathfinderTest, TakesALongWayThroughAGapRatherThanClimbTwoUnits) {
    // A wall three units high across the map but for its last row.
    auto map = heightMap({"00300", "00300", "00300", "00300", "00000"});
    const Search result = search(*map, {0.5f, 0.5f}, {4.5f, 0.5f});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.route.size(), 12u);
    EXPECT_EQ(result.route[5], std::make_pair(2.5f, 4.5f));
    for (const auto& point : result.route) {
        const float position[2] = {point.first, point.second};
        // Every waypoint standing on height 0 shows that the route never climbed the wall.
        EXPECT_EQ(map->tileAt(position)->height, 0) << point.first << ", " << point.second;
    }
}

TEST(PathfinderTest, GoalOrStartOffTheGridFindsNoRoute) {
    auto map = heightMap({"000", "010", "000"});
    // Each point lies outside the 3-by-3 grid: an x of 3.0 is column 3, a y of 3.2 is row 3, and
    // -1.5 truncates to -1.
    const std::pair<float, float> offGrid[] = {
        {-1.5f, 0.5f}, {3.0f, 1.5f}, {1.5f, 3.2f}, {1.5f, -1.5f}};
    for (const auto& goal : offGrid) {
        const Search result = search(*map, {0.5f, 0.5f}, goal);
        EXPECT_FALSE(result.found) << goal.first << ", " << goal.second;
        EXPECT_TRUE(result.route.empty());
    }
    // A start tile with no neighbour on the grid.
    EXPECT_FALSE(search(*map, {-1.5f, -1.5f}, {1.5f, 1.5f}).found);
}

// A failed search must also drop the waypoints left over from the search before it.
TEST(PathfinderTest, ANewSearchDiscardsThePreviousRoute) {
    auto map = heightMap({"000", "000", "000"});
    Pathfinder pathfinder(map.get());
    const float corner[2] = {0.5f, 0.5f};
    const float farCorner[2] = {2.5f, 2.5f};
    ASSERT_TRUE(pathfinder.findPath(corner, farCorner));
    pathfinder.popNextWaypoint();
    const float offGrid[2] = {5.5f, 0.5f};
    EXPECT_FALSE(pathfinder.findPath(corner, offGrid));
    // The first route still had three waypoints, but the failed search leaves none.
    EXPECT_FALSE(pathfinder.hasPath());
    const float next[2] = {1.5f, 0.5f};
    ASSERT_TRUE(pathfinder.findPath(corner, next));
    // A goal on a neighbouring tile gives a route with a single waypoint, that tile's centre.
    EXPECT_EQ(pathfinder.popNextWaypoint(), std::make_pair(1.5f, 0.5f));
    EXPECT_FALSE(pathfinder.hasPath());
}

}  // namespace
