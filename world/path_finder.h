// The tile path finder of the homing bomb: an A* search over the four axis neighbours of each tile
// of one map. No tile blocks the way; a climb of more than one height unit costs as much as
// cols x rows ordinary steps, so that any route without such a climb beats every route with one.
#pragma once

#include <cstdint>
#include <list>
#include <set>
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

// The order of the open set: ascending f, then x, then y; the first node is expanded next.
struct PathNodeLess {
    bool operator()(const PathNode* a, const PathNode* b) const;
};

class Pathfinder {
public:
    // Searches the given map (the homing bomb gives the match's current one), which must outlive
    // the path finder; the grid size is taken now.
    explicit Pathfinder(Map* map);
    ~Pathfinder();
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
    // Per tile of the grid: its node and whether the node lies in the open or the closed set of
    // the current search. Tiles not reached by this search are Unseen.
    enum class NodeState : std::uint8_t { Unseen, Open, Closed };

    int heuristic(int x, int y) const;
    void considerNeighbour(PathNode* parent, int x, int y);
    int heightOf(int x, int y) const;
    // The node of an outside start tile lives apart from the grid's table.
    PathNode* nodeAt(int x, int y, NodeState** state);
    void buildPath(const PathNode* goal);

    Map* map;
    int cols;
    int rows;
    int startX = 0;
    int startY = 0;
    int goalX = 0;
    int goalY = 0;
    std::set<PathNode*, PathNodeLess> openSet;
    std::vector<PathNode> nodes;
    std::vector<NodeState> states;
    PathNode outsideStart{0, 0, 0, 0, nullptr};
    NodeState outsideStartState = NodeState::Unseen;
    std::list<std::pair<float, float>> path;
};
