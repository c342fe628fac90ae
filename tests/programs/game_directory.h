// Working directories for the programs: the game's images and sounds from the run directory, and
// maps and a configuration of the test's choosing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Creates the directory with links to the run directory's "grfx" and "sfx", the maps by number
// under "maps" (no "maps" folder without maps) and, when given, the text of "pyrelle.cfg".
void prepareGameDirectory(const std::filesystem::path& where, const std::string& runDirectory,
                          const std::map<int, std::string>& maps, const std::string& config = "");

// A tile of a map and what lies on it: 'S' a spawn point, a power-up's letter, or '-'.
struct Place {
    int column, row;
    char kind;
};

// A map file of flat grass tiles (tile image 0) with the places.
std::string flatMap(int columns, int rows, const std::vector<Place>& places);
