// The tile path finder of the homing bomb: an A* search over the four axis neighbours of each tile
// of one map. No tile blocks the way; a climb of more than one height unit costs as much as
// cols x rows ordinary steps, so that any route without such a climb beats every route with one.
#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class Map;

// One search node: a tile, its cost from the start (g), its estimate to the goal (h), f = g + h,
// and the node from which it was reached.
class PathNode {
public:
    PathNode(int x, int y, int g, int h, PathNode* parent);
    void set(int x, int y, int g, int h, PathNode* parent);

    int getG() const { return g; }
    int getF() const { return f; }
    int getX() const { return static_cast<int>(x); }
    int getY() const { return static_cast<int>(y); }
    std::pair<float, float> getPosition() const { return {x, y}; }
    PathNode* getParent() const { return parent; }

private:
    int g;
    int h;
    int f;
    float x;
    float y;
    PathNode* parent;
};

class Pathfinder {
public:
    // Searches the given map (the homing bomb gives the match's current one), which must outlive
    // the path finder; the grid size is taken now.
    explicit Pathfinder(Map* map);
    Pathfinder(const Pathfinder&) = delete;
    Pathfinder& operator=(const Pathfinder&) = delete;

    // Searches from the tile under start to the tile under goal (map points, truncated to tiles).
    // True with the route of tile centres from the first step to the goal; false with none.
    bool findPath(const float start[2], const float goal[2]);
    bool hasPath() const;
    // Removes and answers the first point of the route; the route must not be empty.
    std::pair<float, float> popNextWaypoint();
    // Forgets the previous search: its nodes and its route.
    void clear();

private:
    // Where a tile's node stands in the open and closed sets of the current search.
    enum class NodeState : std::uint8_t { Unseen, Open, Closed };

    int heuristic(int x, int y) const;
    // Scores the tile (x, y), which lies on the grid, as a successor of parent.
    void considerNeighbour(PathNode* parent, int x, int y);
    void expand(PathNode* node);
    bool isOutside(int x, int y) const;
    // Tables by tile, column by column: the tile (x, y) is entry x * rows + y.
    std::size_t indexOf(int x, int y) const;
    void makeTables();
    // The open set is a binary heap of keys f << 32 | index, whose least key is the node of the
    // least f, then the least x, then the least y: the node expanded next. A node whose f drops
    // gets a new key; the old key no longer matches its f and is passed over when it comes up.
    void open(PathNode* node, std::size_t index);
    // The open node to expand next, taken out of the open set; null when the set is empty.
    PathNode* takeBest();
    void buildPath(const PathNode* goal);

    Map* map;
    int cols;
    int rows;
    int startX = 0;
    int startY = 0;
    int goalX = 0;
    int goalY = 0;
    std::vector<std::uint64_t> openSet;
    std::vector<PathNode> nodes;
    std::vector<NodeState> states;
    // The tiles' heights, which do not change while the map is in play.
    std::vector<int> heights;
    // The start tile's node; it stands apart from the table, since the start may lie off the grid.
    PathNode start{0, 0, 0, 0, nullptr};
    std::list<std::pair<float, float>> path;
};
