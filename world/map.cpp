/*
 * Holds the tile grid and answers where things stand on it: coordinates are clamped to tiles,
 * points and rectangles are tested against the edges, and the highest tile under a rectangle is
 * found. It also lays out the vertices of a tile's faces, hands out spawn points, and builds
 * power-ups on first request, deleting them itself only until the match takes them.
 */
#include "map.h"

#include <cstdlib>

#include "framework/globals.h"
#include "framework/texture_set.h"
#include "match/game.h"
#include "powerup.h"

Map::Map() {
    for (TileVertex& vertex : vertices) {
        vertex = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    }
    // Top face: u follows the map's x, v its y.
    const float topUv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = topUv[i][0];
        vertices[i].v = topUv[i][1];
    }
    // Front faces: the side image spans one face and repeats on the second.
    const float sideUv[6][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}};
    for (int i = 0; i < 6; ++i) {
        // The six vertices of the front faces start at index 5.
        vertices[5 + i].u = sideUv[i][0];
        vertices[5 + i].v = sideUv[i][1];
    }
}

Map::~Map() {
    releasePowerups();
}

void Map::releasePowerups() {
    // Once handed over, the power-ups are the match's to delete, so only a set that was never
    // handed over is deleted here; the flags are reset so that the next request builds the set
    // afresh.
    if (!powerupsHandedOver) {
        for (auto& [index, powerup] : powerups) {
            delete powerup;
        }
    }
    powerups.clear();
    powerupPlaces.clear();
    powerupsBuilt = false;
    powerupsHandedOver = false;
}

int Map::clampedIndex(float coordinate, int count) {
    // Example with count 10: -3, 0.5 and NaN give 0, 4.7 gives 4, and 10 or 12 give 9; every
    // coordinate below 1 lands on tile 0.
    if (!(coordinate >= 1.0f)) {
        return 0;
    }
    if (coordinate >= static_cast<float>(count)) {
        return count - 1;
    }
    return static_cast<int>(coordinate);
}

Tile& Map::tile(int col, int row) {
    // Tiles are stored row by row, cols to a row.
    return tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(col)];
}

void Map::setTile(int row, int col, int height, int topNumber, int sideNumber) {
    Tile& t = tile(col, row);
    t.height = height;
    t.topTexture = tileTextures != nullptr ? tileTextures->get(topNumber) : nullptr;
    t.sideTexture = tileTextures != nullptr ? tileTextures->get(sideNumber) : nullptr;
}

int Map::getCols() {
    return cols;
}

int Map::getRows() {
    return rows;
}

Tile* Map::tileAt(const float position[2]) {
    // A position off the map answers the nearest edge tile and not an error.
    return &tile(clampedIndex(position[0], cols), clampedIndex(position[1], rows));
}

bool Map::isPointOutside(const float position[2]) {
    float x = position[0];
    float y = position[1];
    // Written as "not inside" so that a NaN coordinate counts as outside.
    return !(x >= 0.0f && y >= 0.0f && x < static_cast<float>(cols) &&
             y < static_cast<float>(rows));
}

int Map::heightAt(const float position[2]) {
    return tileAt(position)->height;
}

bool Map::isTileOutside(const int tile[2]) {
    return tile[0] < 0 || tile[1] < 0 || tile[0] >= cols || tile[1] >= rows;
}

bool Map::isRectOutside(const Rect& rect) {
    const float corner[2] = {rect.x, rect.y};
    const float farCorner[2] = {rect.x + rect.w, rect.y + rect.h};
    // Only the two opposite corners are tested; with a non-negative width and height, the other
    // two corners lie between them.
    return isPointOutside(corner) || isPointOutside(farCorner);
}

// Example: a rectangle at (2.6, 3.2) of size 0.8 reaches tiles (2,3), (3,3), (2,4) and (3,4), and
// the tallest of them wins; a far edge at exactly 4.0 already counts row 4.
int Map::maxHeightUnder(const Rect& rect) {
    const float right = rect.x + rect.w;
    const float bottom = rect.y + rect.h;
    const float corners[4][2] = {
        {rect.x, rect.y}, {right, rect.y}, {rect.x, bottom}, {right, bottom}};
    int highest = tileAt(corners[0])->height;
    for (int i = 1; i < 4; ++i) {
        int height = tileAt(corners[i])->height;
        if (height > highest) {
            highest = height;
        }
    }
    return highest;
}

void Map::setViewTarget(Drawable* target, int view) {
    if (view >= 0 && view < 4) {
        viewTargets[view] = target;
    }
}

std::optional<Point> Map::takeRandomSpawnPoint() {
    if (spawnPoints.empty()) {
        return std::nullopt;
    }
    // Each point is given out once: the drawn point is removed, and nullopt follows once all are
    // taken.
    std::size_t index = static_cast<std::size_t>(std::rand()) % spawnPoints.size();
    Point point = spawnPoints[index];
    spawnPoints.erase(spawnPoints.begin() + static_cast<std::ptrdiff_t>(index));
    return point;
}

std::map<int, Powerup*>* Map::getPowerups() {
    if (!powerupsBuilt) {
        for (const PowerupPlace& place : powerupPlaces) {
            // Keys run 0, 1, 2 and on in the order of the places, as each new key is the map's
            // current size.
            const int index = static_cast<int>(powerups.size());
            powerups[index] = new Powerup(place.rect, place.z, place.kind);
        }
        powerupsBuilt = true;
    }
    return &powerups;
}

void Map::addPowerupsToGame() {
    // Handed over once: a second hand-over would give the match each power-up twice to delete.
    if (powerupsHandedOver) {
        return;
    }
    for (auto& [index, powerup] : *getPowerups()) {
        game->addEntity(powerup);
    }
    powerupsHandedOver = true;
}

void Map::clearQueuedDrawables() {
    for (Tile& t : tiles) {
        t.drawList.clear();
    }
}
