/*
 * Builds a test's game directory, with links to the run directory's images and sounds, an optional
 * configuration and numbered map files, and writes map text of flat tiles.
 */
#include "game_directory.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void prepareGameDirectory(const fs::path& where, const std::string& runDirectory,
                          const std::map<int, std::string>& maps, const std::string& config) {
    fs::create_directories(where);
    fs::create_directory_symlink(fs::path(runDirectory) / "grfx", where / "grfx");
    fs::create_directory_symlink(fs::path(runDirectory) / "sfx", where / "sfx");
    if (!config.empty()) std::ofstream(where / "pyrelle.cfg") << config;
    // Returning here means no "maps" folder exists when no maps are given.
    if (maps.empty()) return;
    fs::create_directories(where / "maps");
    for (const auto& [number, text] : maps)
        std::ofstream(where / "maps" / ("map" + std::to_string(number) + ".map")) << text;
}

std::string flatMap(int columns, int rows, const std::vector<Place>& places) {
    std::ostringstream text;
    // Example: flatMap(2, 1, {{1, 0, 'S'}}) gives "2 1\n0 0 0 - 0 0 0 0 S 0\n".
    text << columns << " " << rows << "\n";
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // If two places share a tile, the first in the list wins.
            const auto place = std::find_if(places.begin(), places.end(), [&](const Place& p) {
                return p.column == column && p.row == row;
            });
            text << (column ? " " : "") << "0 0 0 " << (place == places.end() ? '-' : place->kind)
                 << " 0";
        }
        text << "\n";
    }
    return text.str();
}
