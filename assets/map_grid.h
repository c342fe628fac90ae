// A map being built: a grid of tiles with heights, images and kinds, written as map-file text.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct MapCell {
    int height = 0;
    int top = 0;
    int side = 0;
    char kind = '-';
};

class MapGrid {
public:
    MapGrid(int cols, int rows);

    int cols() const { return width; }
    int rows() const { return height; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    MapCell& at(int x, int y) { return cells[static_cast<std::size_t>(y) * width + x]; }
    const MapCell& at(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }

    // The file: the size line, then each row's records, as many to a line as fit in the
    // line limit, each with its kind and the number 0.
    std::string text(const std::string& title) const;

    // One record: "height top side kind 0".
    static std::string record(const MapCell& cell);

private:
    int width, height;
    std::vector<MapCell> cells;
};

// The longest line the game reads.
inline constexpr std::size_t maxMapLine = 255;

}  // namespace assets
