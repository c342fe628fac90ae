#include "path_finder.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "map.h"

PathNode::PathNode(int x, int y, int g, int h, PathNode* parent) {
    set(x, y, g, h, parent);
}

void PathNode::set(int newX, int newY, int newG, int newH, PathNode* newParent) {
    g = newG;
    h = newH;
    f = newG + newH;
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    parent = newParent;
}

Pathfinder::Pathfinder(Map* map) : map(map), cols(map->getCols()), rows(map->getRows()) {}

void Pathfinder::clear() {
    openSet.clear();
    std::fill(states.begin(), states.end(), NodeState::Unseen);
    path.clear();
}

bool Pathfinder::hasPath() const {
    return !path.empty();
}

std::pair<float, float> Pathfinder::popNextWaypoint() {
    std::pair<float, float> next = path.front();
    path.pop_front();
    return next;
}

int Pathfinder::heuristic(int x, int y) const {
    return std::abs(goalX - x) + std::abs(goalY - y);
}

bool Pathfinder::isOutside(int x, int y) const {
    return x < 0 || y < 0 || x >= cols || y >= rows;
}

std::size_t Pathfinder::indexOf(int x, int y) const {
    return static_cast<std::size_t>(x) * rows + y;
}

void Pathfinder::makeTables() {
    const std::size_t tiles = static_cast<std::size_t>(cols) * rows;
    nodes.assign(tiles, PathNode(0, 0, 0, 0, nullptr));
    states.assign(tiles, NodeState::Unseen);
    heights.resize(tiles);
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const float position[2] = {static_cast<float>(x), static_cast<float>(y)};
            heights[indexOf(x, y)] = map->tileAt(position)->height;
        }
    }
}

void Pathfinder::open(PathNode* node, std::size_t index) {
    openSet.push_back(static_cast<std::uint64_t>(node->getF()) << 32 | index);
    std::push_heap(openSet.begin(), openSet.end(), std::greater<>());
}

PathNode* Pathfinder::takeBest() {
    while (!openSet.empty()) {
        std::pop_heap(openSet.begin(), openSet.end(), std::greater<>());
        const std::uint64_t key = openSet.back();
        openSet.pop_back();
        const std::size_t index = key & 0xffffffffu;
        if (states[index] == NodeState::Open &&
            static_cast<std::uint64_t>(nodes[index].getF()) == key >> 32) {
            states[index] = NodeState::Closed;
            return &nodes[index];
        }
    }
    return nullptr;
}

bool Pathfinder::findPath(const float from[2], const float to[2]) {
    clear();
    // Made on the first search and kept: the grid does not change while the map is in play.
    if (nodes.empty()) makeTables();
    startX = static_cast<int>(from[0]);
    startY = static_cast<int>(from[1]);
    goalX = static_cast<int>(to[0]);
    goalY = static_cast<int>(to[1]);

    // The start is the only open node at first, so it is expanded first; it is closed from then
    // on (a start off the grid is never reached again, since the search keeps to the grid).
    start.set(startX, startY, 0, heuristic(startX, startY), nullptr);
    if (!isOutside(startX, startY)) states[indexOf(startX, startY)] = NodeState::Closed;
    for (PathNode* best = &start; best != nullptr; best = takeBest()) {
        if (best->getX() == goalX && best->getY() == goalY) {
            buildPath(best);
            return true;
        }
        expand(best);
    }
    return false;
}

void Pathfinder::expand(PathNode* node) {
    const int x = node->getX();
    const int y = node->getY();
    const int neighbours[4][2] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
    for (const int* neighbour : neighbours) {
        if (!isOutside(neighbour[0], neighbour[1])) {
            considerNeighbour(node, neighbour[0], neighbour[1]);
        }
    }
}

void Pathfinder::considerNeighbour(PathNode* parent, int x, int y) {
    const std::size_t index = indexOf(x, y);
    int g = parent->getG() + 1;
    const float parentTile[2] = {parent->getPosition().first, parent->getPosition().second};
    const int parentHeight = parent == &start ? map->tileAt(parentTile)->height
                                              : heights[indexOf(parent->getX(), parent->getY())];
    if (heights[index] > parentHeight + 1) g += cols * rows;
    const int h = heuristic(x, y);

    PathNode& node = nodes[index];
    switch (states[index]) {
        case NodeState::Open:
            // A strictly better way to an open tile replaces its node; ties keep the first way.
            if (g + h < node.getF()) {
                node.set(x, y, g, h, parent);
                open(&node, index);
            }
            break;
        case NodeState::Closed:
            // Never improved: the estimate changes by at most one between neighbours and every
            // step costs at least one, so a closed tile already has its cheapest way.
            break;
        case NodeState::Unseen:
            node.set(x, y, g, h, parent);
            states[index] = NodeState::Open;
            open(&node, index);
            break;
    }
}

void Pathfinder::buildPath(const PathNode* goal) {
    for (const PathNode* node = goal; node != nullptr; node = node->getParent()) {
        if (node->getX() == startX && node->getY() == startY) break;
        path.push_front({node->getPosition().first + 0.5f, node->getPosition().second + 0.5f});
    }
}
