/*
 * Stores map cells row-major and writes them as map-file text: a size line, a title comment, then
 * each row's records wrapped to fit maxMapLine.
 */
#include "map_grid.h"

namespace assets {

MapGrid::MapGrid(int cols, int rows) : width(cols), height(rows), cells(static_cast<std::size_t>(cols) * rows) {}

std::string MapGrid::record(const MapCell& cell) {
    return std::to_string(cell.height) + " " + std::to_string(cell.top) + " " + std::to_string(cell.side) + " " +
           cell.kind + " 0";
}

std::string MapGrid::text(const std::string& title) const {
    std::string out = std::to_string(width) + " " + std::to_string(height) + "\n# " + title + "\n";
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            const std::string r = record(at(x, y));
            // A line is flushed only when it already holds a record, so a single over-long record
            // is still written; every row starts on a fresh line.
            if (!line.empty() && line.size() + 1 + r.size() > maxMapLine) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + r;
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace assets
