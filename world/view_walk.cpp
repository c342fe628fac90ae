#include "view_walk.h"

#include <cmath>

#include "map.h"

ViewWalk::ViewWalk(const float target[2], int width, int height) : width(width), height(height) {
    // The target's offset from the centre of its tile; the tile's centre then lies that much
    // away from the view's centre.
    Point offset = Map::worldToScreen(target, std::floor(target[0]), std::floor(target[1]));
    col = static_cast<int>(target[0]);
    row = static_cast<int>(target[1]);
    px = width / 2 - static_cast<int>(offset.x);
    py = height / 2 - static_cast<int>(offset.y);
    // Up to a row above the view, then left to a column before it.
    while (py > -32) {
        col -= 1;
        row -= 1;
        py -= 64;
    }
    while (px > -64) {
        col -= 1;
        row += 1;
        px -= 128;
    }
}

bool ViewWalk::nextRow(std::vector<TilePlace>& places) {
    if (!(py - 32 < height + 128)) {
        return false;
    }
    places.clear();
    for (int c = col, r = row, x = px; x - 64 < width; c += 1, r -= 1, x += 128) {
        places.push_back({c, r, x, py});
    }
    // The next screen row, half a tile lower, starts half a tile to the left or the right.
    if (px < -64) {
        col += 1;
        px += 64;
    } else {
        row += 1;
        px -= 64;
    }
    py += 32;
    return true;
}
