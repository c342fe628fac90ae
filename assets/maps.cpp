/*
 * Builds the ten maps and returns each one as a path paired with its file text. Most maps come
 * either from two text layers through fromLayers, whose Theme lambda picks tile images from
 * height, or from loops that set heights and images directly. place and placeFeatures then put
 * spawn points and power-ups on top, replacing the tile's top image with a pad. The last map is
 * made from smoothed noise and written by highlandsText, which uses the format's optional forms
 * instead of MapGrid::text.
 */
#include "maps.h"

#include <algorithm>
#include <functional>

#include "map_grid.h"
#include "random.h"
#include "tile_set.h"

namespace assets {

namespace {

// Chooses a tile's top and side images from its height and place.
using Theme = std::function<void(MapCell& cell, int x, int y)>;

// Marks the features of a layer: 'S' a spawn point, a power-up letter, '.' nothing.
void placeFeatures(MapGrid& grid, const std::vector<std::string>& features) {
    // The features layer must have at least as many rows and columns as the grid; every character
    // other than '.' becomes the cell's kind.
    for (int y = 0; y < grid.rows(); ++y)
        for (int x = 0; x < grid.cols(); ++x) {
            const char f = features[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (f == '.') continue;
            MapCell& cell = grid.at(x, y);
            cell.kind = f;
            // Only the top image changes, so the tile keeps the height and side image the theme
            // gave it.
            cell.top = f == 'S' ? spawnPadTop : itemPadTop;
        }
}

// A map drawn as two layers of text: heights as digits, and features.
MapGrid fromLayers(const std::vector<std::string>& heights, const std::vector<std::string>& features, const Theme& theme) {
    // The size comes from the height layer: its row count, and the length of its first row, which
    // every height and feature row must match or exceed.
    MapGrid grid(static_cast<int>(heights[0].size()), static_cast<int>(heights.size()));
    for (int y = 0; y < grid.rows(); ++y)
        for (int x = 0; x < grid.cols(); ++x) {
            MapCell& cell = grid.at(x, y);
            // Each height is a single digit, so heights run 0 to 9; '3' gives 3.
            cell.height = heights[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] - '0';
            theme(cell, x, y);
        }
    // Features go on after the theme so that their pad tops overwrite the theme's top image.
    placeFeatures(grid, features);
    return grid;
}

void setImages(MapCell& cell, int top, int side) {
    cell.top = top;
    cell.side = side;
}

// Does the same as one cell of placeFeatures; the maps built in code use it.
void place(MapGrid& grid, int x, int y, char kind) {
    MapCell& cell = grid.at(x, y);
    cell.kind = kind;
    cell.top = kind == 'S' ? spawnPadTop : itemPadTop;
}

// Distance of a tile from the nearest edge of the map.
int ringOf(const MapGrid& grid, int x, int y) {
    // Worked example: on a 14 by 14 grid, (1, 6) gives min(1, 6, 12, 7) = 1.
    return std::min(std::min(x, y), std::min(grid.cols() - 1 - x, grid.rows() - 1 - y));
}

// Mounds to climb and stone pillars to hide behind, on open grass.
MapGrid meadow() {
    return fromLayers(
        {
            "000000000000",
            "000000000000",
            "001100000400",
            "012210400000",
            "012210000110",
            "001100001210",
            "000400001210",
            "000000000110",
            "040001100000",
            "000012210040",
            "000001100000",
            "000000000000",
        },
        {
            "............",
            ".S........S.",
            "..........Z.",
            "...B........",
            "............",
            "......H..D..",
            "......G.....",
            "............",
            "............",
            ".....E......",
            ".S.......TS.",
            "............",
        },
        [](MapCell& c, int, int) {
            // Height 4 marks the stone pillars; the mounds of height 1 and 2 stay grass.
            if (c.height >= 4)
                setImages(c, stoneSlabTop, stoneBrickSide);
            else
                setImages(c, grassTop, earthSide);
        });
}

// Rings that climb from the shore to a central plateau, with low walls on the second ring.
MapGrid terraces() {
    MapGrid grid(14, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            MapCell& c = grid.at(x, y);
            const int ring = ringOf(grid, x, y);
            // Height rises by one per ring inwards and stops at 4, so rings 4 to 6 form the
            // plateau.
            c.height = std::min(ring, 4);
            // Wall pieces on ring 1 that stop blasts from the shore; the corners stay open.
            if (ring == 1 && (x == 5 || x == 6 || x == 7 || y == 5 || y == 6 || y == 7)) c.height = 3;
            // These arrays are indexed by the final height, which is always 0 to 4 here.
            static const int tops[5] = {sandTop, grassTop, grassTop, stoneSlabTop, woodDeckTop};
            static const int sides[5] = {sandstoneSide, earthSide, earthSide, stoneBrickSide, woodSide};
            setImages(c, tops[c.height], sides[c.height]);
        }
    // The four spawn points sit on the corners, all on ring 0 at height 0.
    for (auto [x, y] : {std::pair{0, 0}, {13, 0}, {0, 13}, {13, 13}}) place(grid, x, y, 'S');
    place(grid, 3, 6, 'B');
    place(grid, 10, 3, 'D');
    place(grid, 6, 2, 'E');
    place(grid, 2, 9, 'G');
    place(grid, 6, 6, 'H');
    place(grid, 7, 7, 'T');
    place(grid, 11, 8, 'Z');
    return grid;
}

// Corridors between three-high walls; homing bombs find their way through the gaps.
MapGrid maze() {
    return fromLayers(
        {
            "0000000000000000",
            "0333033330333330",
            "0300000030000030",
            "0303330030333030",
            "0003000000003000",
            "0333033003303330",
            "0000030000300000",
            "0333030330303330",
            "0003000000003000",
            "0303330330333030",
            "0300000000000030",
            "0000000000000000",
        },
        {
            "S..............S",
            "................",
            "....B......D....",
            "................",
            "........H.......",
            "................",
            ".......E........",
            "................",
            "..G.............",
            "................",
            "....T.......Z...",
            "S..............S",
        },
        [](MapCell& c, int, int) {
            // Walls are all height 3; the corridors at 0 get the metal floor.
            if (c.height > 0)
                setImages(c, stoneSlabTop, stoneBrickSide);
            else
                setImages(c, metalTop, metalSide);
        });
}

// A sandy gorge between grassy cliff tops, joined by stairs.
MapGrid canyon() {
    return fromLayers(
        {
            "333333333344333333",
            "334333333333333333",
            "333233333233332333",
            "000100000100000100",
            "000000110000000000",
            "000000110000000000",
            "001000000000100000",
            "332333333333233433",
            "333333433333333333",
            "333333333333333333",
        },
        {
            ".S........T.......",
            ".............G....",
            "..................",
            "..................",
            "S.....D..........S",
            "........H.........",
            "...............B..",
            "..................",
            "........E.........",
            "..Z.............S.",
        },
        [](MapCell& c, int, int) {
            // Cliff tops are height 3 and 4. The 1s and 2s are stair steps down to the gorge floor
            // at 0.
            if (c.height >= 3)
                setImages(c, grassTop, sandstoneSide);
            else
                setImages(c, sandTop, sandstoneSide);
        });
}

// A hall of pillars two, four, six and eight high.
MapGrid pillars() {
    MapGrid grid(14, 14);
    // n counts pillars in row-major order, so heights cycle 2, 4, 6, 8 along each row of pillars.
    int n = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) setImages(grid.at(x, y), metalTop, metalSide);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Pillars stand at columns and rows 2, 5, 8 and 11, leaving floor all round the edge.
            MapCell& c = grid.at(2 + 3 * i, 2 + 3 * j);
            c.height = 2 * (1 + n++ % 4);
            setImages(c, stoneSlabTop, stoneBrickSide);
        }
    for (auto [x, y] : {std::pair{0, 0}, {13, 0}, {0, 13}, {13, 13}}) place(grid, x, y, 'S');
    // Each power-up sits on a floor tile between the pillars, so it keeps height 0.
    place(grid, 3, 3, 'B');
    place(grid, 10, 3, 'D');
    place(grid, 3, 10, 'E');
    place(grid, 10, 10, 'G');
    place(grid, 6, 7, 'H');
    place(grid, 7, 6, 'T');
    place(grid, 6, 0, 'Z');
    return grid;
}

// A walled courtyard with four gates around a keep, eight spawn points.
MapGrid fortress() {
    MapGrid grid(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            MapCell& c = grid.at(x, y);
            const int ring = ringOf(grid, x, y);
            // The two middle columns and the two middle rows form the gates through the wall.
            const bool gate = (x == 9 || x == 10 || y == 9 || y == 10);
            // ringOf runs 0 to 9 here. Rings 0 to 2 are grass outside the wall, ring 3 is the
            // wall, rings 4 to 6 are stone floor inside, and rings 7 to 9 are the keep at heights
            // 1 and 2.
            if (ring < 3) {
                setImages(c, grassTop, earthSide);
            } else if (ring == 3) {
                // Gate tiles on the wall ring drop to 0; for example, (9, 3) is on ring 3 with x =
                // 9.
                c.height = gate ? 0 : 3;
                setImages(c, stoneSlabTop, stoneBrickSide);
            } else if (ring < 7) {
                setImages(c, stoneSlabTop, stoneBrickSide);
            } else {
                c.height = ring == 7 ? 1 : 2;
                setImages(c, woodDeckTop, woodSide);
            }
        }
    // Four spawns sit in the outer grass corners and four inside the wall on ring 5.
    for (auto [x, y] : {std::pair{1, 1}, {18, 1}, {1, 18}, {18, 18}, {5, 5}, {14, 5}, {5, 14}, {14, 14}})
        place(grid, x, y, 'S');
    place(grid, 9, 9, 'H');
    place(grid, 10, 10, 'T');
    place(grid, 9, 5, 'B');
    place(grid, 5, 10, 'D');
    place(grid, 10, 1, 'E');
    place(grid, 1, 9, 'G');
    place(grid, 18, 10, 'Z');
    return grid;
}

// One path that winds inwards and climbs from the ground to the eighth level.
MapGrid spiral() {
    const int size = 16;
    MapGrid grid(size, size);
    std::vector<std::pair<int, int>> path;
    // Each ring adds its top row left to right, its right column down, its bottom row right to
    // left, then its left column up, stopping short of its start. The path therefore visits all
    // 256 tiles once, each next to the one before.
    for (int ring = 0; ring < size / 2; ++ring) {
        const int lo = ring;
        const int hi = size - 1 - ring;
        for (int x = lo; x <= hi; ++x) path.emplace_back(x, lo);
        for (int y = lo + 1; y <= hi; ++y) path.emplace_back(hi, y);
        for (int x = hi - 1; x >= lo; --x) path.emplace_back(x, hi);
        for (int y = hi - 1; y > lo; --y) path.emplace_back(lo, y);
    }
    const int steps = static_cast<int>(path.size());
    for (int i = 0; i < steps; ++i) {
        auto [x, y] = path[static_cast<std::size_t>(i)];
        MapCell& c = grid.at(x, y);
        // Height climbs evenly along the path. i * 9 / 256 gives 0 for the first 29 steps (i = 0
        // to 28) and 8 for the last step, i = 255.
        c.height = i * 9 / steps;
        if (c.height <= 2)
            setImages(c, grassTop, earthSide);
        else if (c.height <= 5)
            setImages(c, stoneSlabTop, stoneBrickSide);
        else
            setImages(c, snowTop, stoneBrickSide);
    }
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {15, 15}, {0, 15}}) place(grid, x, y, 'S');
    const char letters[7] = {'B', 'D', 'E', 'G', 'Z', 'T', 'H'};
    for (int k = 0; k < 7; ++k) {
        // Letters are spaced an eighth of the path apart, two steps past each mark; k = 0 lands on
        // step 34 and k = 6 on step 226.
        auto [x, y] = path[static_cast<std::size_t>(steps * (k + 1) / 8 + 2)];
        place(grid, x, y, letters[k]);
    }
    return grid;
}

// A tight arena strewn with crates one level high.
MapGrid duel() {
    return fromLayers(
        {
            "0000000000",
            "0010000100",
            "0000110000",
            "0100000010",
            "0100000010",
            "0000110000",
            "0010000100",
            "0000000000",
        },
        {
            "S........S",
            "....B.....",
            "..D....E..",
            "....HT....",
            "..........",
            "..G....Z..",
            "..........",
            "S........S",
        },
        [](MapCell& c, int, int) {
            // Crates at height 1 are wood; the floor is stone.
            if (c.height > 0)
                setImages(c, woodDeckTop, woodSide);
            else
                setImages(c, stoneSlabTop, stoneBrickSide);
        });
}

// Three tiers joined by ramps, with seven power-ups on each.
MapGrid gallery() {
    return fromLayers(
        {
            "444444444444444",
            "444444444444444",
            "444444444444444",
            "222232222232222",
            "222222222222222",
            "222222222222222",
            "001000010000100",
            "000000000000000",
            "000000000000000",
            "000000000000000",
            "000000000000000",
        },
        {
            "...............",
            ".B.D.E.G.H.T.Z.",
            "...............",
            "...............",
            ".Z.T.H.G.E.D.B.",
            "...............",
            "...............",
            "...............",
            ".H.B.Z.D.T.E.G.",
            "...............",
            ".S...S...S...S.",
        },
        [](MapCell& c, int, int) {
            // The tiers are at heights 4, 2 and 0. The ramp tiles at 3 and 1 take the image of the
            // tier above them.
            if (c.height >= 3)
                setImages(c, woodDeckTop, woodSide);
            else if (c.height >= 1)
                setImages(c, stoneSlabTop, stoneBrickSide);
            else
                setImages(c, sandTop, sandstoneSide);
        });
}

// Rolling hills from noise, never steeper than one level between neighbours.
MapGrid highlandsGrid() {
    const int size = 24;
    MapGrid grid(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double n = fractalNoise(9001u, x / 7.0, y / 7.0, 3);
            // The noise value is shifted, scaled and truncated into levels: n = 0.5 gives 0.25·18
            // = 4.5, which becomes 4. Values that map outside 0 to 8 are clamped.
            grid.at(x, y).height = std::clamp(static_cast<int>((n - 0.25) * 18.0), 0, 8);
        }
    // Lower every tile to at most one above its lowest neighbour, until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // 99 is above any height here, so the first neighbour always replaces it; edge
                // tiles compare only their neighbours inside the grid.
                int lowest = 99;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (grid.inside(x + dx, y + dy)) lowest = std::min(lowest, grid.at(x + dx, y + dy).height);
                MapCell& c = grid.at(x, y);
                // Heights only ever fall, so the loop ends. Once nothing changes, no two
                // neighbours differ by more than one level.
                if (c.height > lowest + 1) {
                    c.height = lowest + 1;
                    changed = true;
                }
            }
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            MapCell& c = grid.at(x, y);
            // The images step upward with height: ice at 0, then sand, grass, stone and snow.
            if (c.height == 0)
                setImages(c, iceTop, stoneBrickSide);
            else if (c.height <= 1)
                setImages(c, sandTop, sandstoneSide);
            else if (c.height <= 4)
                setImages(c, grassTop, earthSide);
            else if (c.height <= 6)
                setImages(c, stoneSlabTop, stoneBrickSide);
            else
                setImages(c, snowTop, stoneBrickSide);
        }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) place(grid, 2 + 6 * i + (j % 2), 2 + 6 * j + (i % 2), 'S');
    const char letters[14] = {'B', 'D', 'E', 'G', 'H', 'T', 'Z', 'Z', 'T', 'H', 'G', 'E', 'D', 'B'};
    // Power-ups go four to a row, six tiles apart from (5, 5), with odd rows shifted left by one;
    // k = 13 gives (10, 23).
    for (int k = 0; k < 14; ++k) place(grid, 5 + 6 * (k % 4) - (k / 4) % 2, 5 + 6 * (k / 4), letters[k]);
    return grid;
}

// Written with every liberty of the format: a comment on the size line, comment and blank
// lines, eight records to a line, trailing comments, kinds that place nothing, and records
// without a kind at the ends of lines.
std::string highlandsText(const MapGrid& grid) {
    std::string out = std::to_string(grid.cols()) + " " + std::to_string(grid.rows()) +
                      " # Highlands: rolling hills, sixteen spawn points\n";
    for (int y = 0; y < grid.rows(); ++y) {
        out += "\n# row " + std::to_string(y) + "\n";
        for (int x = 0; x < grid.cols(); ++x) {
            // This is a copy, so the kinds set below change only the text, not the grid.
            MapCell cell = grid.at(x, y);
            const bool endOfLine = x % 8 == 7;
            const bool plain = cell.kind == '-';
            std::string r;
            // Plain tiles that end a line on even rows are written without a kind, as three
            // numbers.
            if (plain && endOfLine && y % 2 == 0)
                r = std::to_string(cell.height) + " " + std::to_string(cell.top) + " " + std::to_string(cell.side);
            else {
                // Some other plain tiles get kind 'x' or 's' instead of '-', chosen by whether x +
                // y is divisible by 5 and by the parity of x.
                if (plain && (x + y) % 5 == 0) cell.kind = (x % 2 == 0) ? 'x' : 's';
                r = MapGrid::record(cell);
            }
            out += r;
            // With 24 columns, each row takes three lines of eight records. On rows divisible by
            // 3, an end-of-line record with a feature gets a trailing comment.
            if (endOfLine)
                out += y % 3 == 0 && !plain ? " # hills\n" : "\n";
            else
                out += " ";
        }
    }
    out += "# the map ends with the last record; this line is never read\n";
    return out;
}

}  // namespace

std::vector<MapFile> makeMaps() {
    std::vector<MapFile> maps;
    maps.push_back({"maps/map0.map", meadow().text("Meadow")});
    maps.push_back({"maps/map1.map", terraces().text("Terraces")});
    maps.push_back({"maps/map2.map", maze().text("Maze")});
    maps.push_back({"maps/map3.map", canyon().text("Canyon")});
    maps.push_back({"maps/map4.map", pillars().text("Pillars")});
    maps.push_back({"maps/map5.map", fortress().text("Fortress")});
    maps.push_back({"maps/map6.map", spiral().text("Spiral")});
    maps.push_back({"maps/map7.map", duel().text("Duel")});
    maps.push_back({"maps/map8.map", gallery().text("Gallery")});
    // Highlands bypasses MapGrid::text and its line wrapping, so its text comes only from
    // highlandsText.
    maps.push_back({"maps/map9.map", highlandsText(highlandsGrid())});
    return maps;
}

}  // namespace assets
