#include "path_finder.h"

#include <algorithm>
#include <cstdlib>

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

bool PathNodeLess::operator()(const PathNode* a, const PathNode* b) const {
    if (a->getF() != b->getF()) return a->getF() < b->getF();
    if (a->getX() != b->getX()) return a->getX() < b->getX();
    return a->getY() < b->getY();
}

Pathfinder::Pathfinder(Map* map) : map(map), cols(map->getCols()), rows(map->getRows()) {}

Pathfinder::~Pathfinder() {
    clear();
}

void Pathfinder::clear() {
    openSet.clear();
    std::fill(states.begin(), states.end(), NodeState::Unseen);
    outsideStartState = NodeState::Unseen;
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

int Pathfinder::heightOf(int x, int y) const {
    const float position[2] = {static_cast<float>(x), static_cast<float>(y)};
    return map->tileAt(position)->height;
}

PathNode* Pathfinder::nodeAt(int x, int y, NodeState** state) {
    const int tile[2] = {x, y};
    if (map->isTileOutside(tile)) {
        *state = &outsideStartState;
        return &outsideStart;
    }
    const std::size_t index = static_cast<std::size_t>(y) * cols + x;
    *state = &states[index];
    return &nodes[index];
}

bool Pathfinder::findPath(const float start[2], const float goal[2]) {
    clear();
    // The table of nodes is made on the first search and kept: one node per tile of the grid.
    if (nodes.empty()) {
        const std::size_t tiles = static_cast<std::size_t>(cols) * rows;
        nodes.assign(tiles, PathNode(0, 0, 0, 0, nullptr));
        states.assign(tiles, NodeState::Unseen);
    }
    startX = static_cast<int>(start[0]);
    startY = static_cast<int>(start[1]);
    goalX = static_cast<int>(goal[0]);
    goalY = static_cast<int>(goal[1]);

    NodeState* state = nullptr;
    PathNode* first = nodeAt(startX, startY, &state);
    first->set(startX, startY, 0, heuristic(startX, startY), nullptr);
    *state = NodeState::Open;
    openSet.insert(first);

    while (!openSet.empty()) {
        PathNode* best = *openSet.begin();
        openSet.erase(openSet.begin());
        const int x = best->getX();
        const int y = best->getY();
        if (x == goalX && y == goalY) {
            buildPath(best);
            return true;
        }
        const int neighbours[4][2] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
        for (const int* neighbour : neighbours) {
            if (!map->isTileOutside(neighbour)) {
                considerNeighbour(best, neighbour[0], neighbour[1]);
            }
        }
        nodeAt(x, y, &state);
        *state = NodeState::Closed;
    }
    return false;
}

void Pathfinder::considerNeighbour(PathNode* parent, int x, int y) {
    int g = parent->getG() + 1;
    if (heightOf(x, y) > heightOf(parent->getX(), parent->getY()) + 1) g += cols * rows;
    const int h = heuristic(x, y);

    NodeState* state = nullptr;
    PathNode* node = nodeAt(x, y, &state);
    switch (*state) {
        case NodeState::Open:
            // A strictly better way to an open tile replaces its node; ties keep the first way.
            if (g + h < node->getF()) {
                openSet.erase(node);
                node->set(x, y, g, h, parent);
                openSet.insert(node);
            }
            break;
        case NodeState::Closed:
            // Never improved: the estimate changes by at most one between neighbours and every
            // step costs at least one, so a closed tile already has its cheapest way.
            break;
        case NodeState::Unseen:
            node->set(x, y, g, h, parent);
            *state = NodeState::Open;
            openSet.insert(node);
            break;
    }
}

void Pathfinder::buildPath(const PathNode* goal) {
    for (const PathNode* node = goal; node != nullptr; node = node->getParent()) {
        if (node->getX() == startX && node->getY() == startY) break;
        path.push_front({node->getPosition().first + 0.5f, node->getPosition().second + 0.5f});
    }
}
