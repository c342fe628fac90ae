// The back-to-front walk of one view over the tiles: screen row after screen row, half a tile
// apart, from a row above the view to rows 128 px below it (so that raised tiles below the bottom
// edge still show their tops), each row from a column left of the view to past its right edge.
// It visits tile places whether or not the map has a tile there.
#pragma once

#include <vector>

// A tile and the point of its centre at height 0, in view pixels.
struct TilePlace {
    int col;
    int row;
    int x;
    int y;

    bool operator==(const TilePlace&) const = default;
};

class ViewWalk {
public:
    // A view of width by height pixels whose centre shows the map point target.
    ViewWalk(const float target[2], int width, int height);

    // The tiles of the next screen row, left to right; false after the last row.
    bool nextRow(std::vector<TilePlace>& places);

private:
    int width;
    int height;
    // The leftmost tile of the next screen row and its centre in the view.
    int col;
    int row;
    int px;
    int py;
};
