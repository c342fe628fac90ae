// A level: a grid of tiles read from a map file, with the spawn points and power-ups that the file
// places, the targets of the up to four views, and the drawing of the grid and of the drawables
// queued on its tiles.
//
// Map coordinates are floats in tile units, x the column and y the row: tile (c, r) covers
// c <= x < c + 1 and r <= y < r + 1.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "rect.h"
#include "tile.h"

class Drawable;
class Powerup;

class Map {
public:
    Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;
    ~Map();

    // Reads a map file ("maps/map%d.map") into this new map; true when every tile was read. A map
    // whose load answered false is to be deleted unused.
    bool load(const char* fileName);
    // The tile's height and its two textures, looked up in the tile texture set.
    void setTile(int row, int col, int height, int topNumber, int sideNumber);

    int getCols();
    int getRows();
    // The tile under the position, clamped into the grid.
    Tile* tileAt(const float position[2]);
    bool isPointOutside(const float position[2]);
    // Height of the tile under a position inside the grid (a position outside counts with the
    // nearest edge tile).
    int heightAt(const float position[2]);
    // tile: column, row.
    bool isTileOutside(const int tile[2]);
    // Whether the corner (x, y) or the corner (x + w, y + h) lies outside the grid.
    bool isRectOutside(const Rect& rect);
    // The greatest height of the tiles under the rectangle's four corners.
    int maxHeightUnder(const Rect& rect);

    // The drawable that view 0 to 3 follows; not owned.
    void setViewTarget(Drawable* target, int view);
    // Removes a random spawn point and returns it; nothing once every spawn point has been taken.
    std::optional<Point> takeRandomSpawnPoint();
    // Where the next figure of a round starts, the centre of its square of the side given: a random
    // spawn point (takeRandomSpawnPoint) while any is left. After that, free ground near the file's
    // spawn points in turn (near the centre of tile (0, 0) for a file without any): the nearest
    // place, within a few tiles, whose square lies on the map, at the height that a figure has on
    // that spawn point, and a figure's side away from the square of every place taken before, so
    // that no two figures start overlapping and any figure can walk out between two neighbours.
    // Where no such ground is near, the spawn point itself: the figures there share it and part as
    // they walk.
    Point takeStartingPlace(float side);
    // The power-ups of the map file by index 0, 1, 2 ... in file order. They are built at the first
    // call, so that a map read for its tiles alone needs none of the graphics that they show with.
    std::map<int, Powerup*>* getPowerups();
    // Hands every power-up of the table to the match's entities, in index order. The map owns
    // them until then; afterwards the table only points to them.
    void addPowerupsToGame();
    // Empties the draw list of every tile; the drawables are not touched.
    void clearQueuedDrawables();

    // Drawing. Screen offset of a map point from a reference point: sx = 64 (dx - dy),
    // sy = 32 (dx + dy) - 32; one height unit is 16 pixels.
    static Point worldToScreen(const float point[2], float refX, float refY);
    // Puts the drawable on the draw list of the tile under its rectangle's far corner.
    void queueDrawable(Drawable* drawable);
    // The tile (col, row) whose centre at height 0 is at (sx, sy) in the view whose origin is
    // (ox, oy).
    void drawTile(int col, int row, int sx, int sy, int ox, int oy);
    void drawTileContents(int col, int row, int sx, int sy, int ox, int oy);
    // Clears the current viewport and draws the map around the target, back to front.
    void drawView(const float target[2], int width, int height, int ox, int oy);
    // mode 1: two views side by side; 2: two views stacked; 3: four views; otherwise one view.
    void drawSplitScreen(int width, int height, int mode);

private:
    // Pre-transformed, textured vertex (D3DFVF_XYZRHW | D3DFVF_TEX1).
    struct TileVertex {
        float x, y, z, rhw, u, v;
    };

    // The nearest free ground to the point at the height that a figure has there (see
    // takeStartingPlace), or nothing.
    std::optional<Point> freeGroundNear(Point point, float side);
    // The grid index of a coordinate, truncated and clamped into 0 .. count - 1. The clamp comes
    // before the conversion, so that no coordinate (huge, infinite or NaN) converts out of range.
    static int clampedIndex(float coordinate, int count);
    // Forgets the file's power-ups, deleting those that the map still owns.
    void releasePowerups();
    Tile& tile(int col, int row);

    // 0 to 3: the tile's top face; 5 to 10: its two front faces; 4 is unused.
    TileVertex vertices[11];
    int cols = 0;
    int rows = 0;
    // Row by row: tile (col, row) is tiles[row * cols + col].
    std::vector<Tile> tiles;
    Drawable* viewTargets[4] = {};
    std::vector<Point> spawnPoints;
    // What the file placed: the spawn points that starting places lie near once all are taken.
    std::vector<Point> fileSpawnPoints;
    // The squares of the starting places taken so far, and how many of them lie near a spawn point
    // rather than on one.
    std::vector<Rect> startingSquares;
    std::size_t placesNearSpawnPoints = 0;
    // What the file places for each power-up: the tile's rectangle and height, and the letter.
    struct PowerupPlace {
        Rect rect;
        float z;
        char kind;
    };
    std::vector<PowerupPlace> powerupPlaces;
    std::map<int, Powerup*> powerups;
    bool powerupsBuilt = false;
    bool powerupsHandedOver = false;
};
