// Where the figures of a round start: on the map's spawn points, and once those are taken, on free
// ground near them.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "map.h"

namespace {

// How far from a spawn point a figure may start (tiles along each axis), and at how many spawn
// points in turn free ground is looked for (a match has at most 16 players): what a map with no
// free ground near its spawn points costs stays small however large the map is.
constexpr float nearSpawnTiles = 6.0f;
constexpr std::size_t spawnPointsTried = 16;

// A file without spawn points starts its figures around the centre of tile (0, 0).
constexpr Point firstTileCentre{0.99f * 0.5f, 0.99f * 0.5f};

Rect squareAround(Point centre, float side) {
    return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

// Whether the squares share a point, edges included.
bool touch(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// The steps (in places) from a point to the places of the ring around it at the distance given,
// the nearest first.
std::vector<std::pair<int, int>> ringOffsets(int ring) {
    std::vector<std::pair<int, int>> offsets;
    for (int i = -ring; i <= ring; ++i) {
        offsets.emplace_back(i, -ring);
        if (ring > 0) offsets.emplace_back(i, ring);
    }
    for (int j = -ring + 1; j < ring; ++j) {
        offsets.emplace_back(-ring, j);
        offsets.emplace_back(ring, j);
    }
    std::stable_sort(offsets.begin(), offsets.end(), [](auto a, auto b) {
        return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
    return offsets;
}

}  // namespace

Point Map::takeStartingPlace(float side) {
    std::optional<Point> place = takeRandomSpawnPoint();
    if (!place) {
        static const std::vector<Point> firstTile{firstTileCentre};
        const std::vector<Point>& anchors = fileSpawnPoints.empty() ? firstTile : fileSpawnPoints;
        const std::size_t first = placesNearSpawnPoints++ % anchors.size();
        for (std::size_t i = 0; i < std::min(anchors.size(), spawnPointsTried) && !place; ++i)
            place = freeGroundNear(anchors[(first + i) % anchors.size()], side);
        // A map full of figures at every spawn point's height: they share the spawn point, and
        // figures that overlap do not hold each other, so they part as they walk.
        if (!place) place = anchors[first];
    }
    startingSquares.push_back(squareAround(*place, side));
    return *place;
}

std::optional<Point> Map::freeGroundNear(Point point, float side) {
    const int height = maxHeightUnder(squareAround(point, side));
    // Between the squares of two figures that start side by side lies a figure's side of room: the
    // figures' collision test counts touching edges, so squares that only touched would start as
    // figures that block each other, and with less room a figure hemmed in by neighbours could not
    // walk out between them.
    const float room = side;
    const float spacing = side + room;
    // Ring after ring around the point, out to what counts as near.
    const int rings = static_cast<int>(nearSpawnTiles / spacing);
    for (int ring = 0; ring <= rings; ++ring) {
        for (const auto& [i, j] : ringOffsets(ring)) {
            const Point place{point.x + static_cast<float>(i) * spacing,
                              point.y + static_cast<float>(j) * spacing};
            const Rect square = squareAround(place, side);
            if (isRectOutside(square) || maxHeightUnder(square) != height) continue;
            const bool free = std::none_of(startingSquares.begin(), startingSquares.end(),
                                           [&](const Rect& taken) { return touch(taken, square); });
            if (free) return place;
        }
    }
    return std::nullopt;
}
