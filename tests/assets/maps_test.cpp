// The ten maps: complete, in range, and playable (every spawn point reaches every other and
// every power-up, climbing at most one height unit per tile).

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_files.h"

using namespace assets_test;

namespace {

struct Record {
    int height = 0, top = 0, side = 0;
    char kind = '-';
};

// Reads a map file by the game's grammar and notes which of the format's liberties it uses.
struct ParsedMap {
    int cols = 0, rows = 0;
    std::vector<Record> tiles;
    std::size_t longestLine = 0;
    bool sizeLineComment = false, blankLine = false, commentLine = false, severalRecordsOnALine = false,
         ignoredKind = false, recordWithoutKind = false;
    std::string error;

    const Record& at(int x, int y) const { return tiles[static_cast<std::size_t>(y * cols + x)]; }
};

bool parseInt(const std::string& word, int& out) {
    std::istringstream in(word);
    return static_cast<bool>(in >> out) && in.eof();
}

ParsedMap parseMap(const std::string& text) {
    ParsedMap map;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        map.longestLine = std::max(map.longestLine, line.size());
        lines.push_back(line);
    }
    if (lines.empty()) return map.error = "empty file", map;
    std::istringstream size(lines[0]);
    std::string rest;
    if (!(size >> map.cols >> map.rows) || map.cols <= 0 || map.rows <= 0) return map.error = "bad size line", map;
    map.sizeLineComment = static_cast<bool>(size >> rest);
    const std::size_t total = static_cast<std::size_t>(map.cols) * map.rows;
    for (std::size_t n = 1; n < lines.size() && map.tiles.size() < total; ++n) {
        std::istringstream words(lines[n]);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) map.blankLine = true;
        int onLine = 0;
        for (std::size_t i = 0; i < w.size() && map.tiles.size() < total;) {
            if (w[i] == "#") {
                if (onLine == 0) map.commentLine = true;
                break;
            }
            Record r;
            r.height = std::atoi(w[i].c_str());
            if (i + 2 >= w.size() || !parseInt(w[i + 1], r.top) || !parseInt(w[i + 2], r.side))
                return map.error = "record without both texture numbers on line " + std::to_string(n + 1), map;
            i += 3;
            if (i < w.size()) {
                if (w[i].size() != 1 || w[i] == "#")
                    return map.error = "a kind that is not one letter on line " + std::to_string(n + 1), map;
                r.kind = w[i][0];
                int number = 0;
                if (i + 1 >= w.size() || !parseInt(w[i + 1], number))
                    return map.error = "a kind without its number on line " + std::to_string(n + 1), map;
                i += 2;
            } else {
                map.recordWithoutKind = true;
            }
            if (std::string("-SBDEGHTZ").find(r.kind) == std::string::npos) map.ignoredKind = true;
            map.tiles.push_back(r);
            if (++onLine > 1) map.severalRecordsOnALine = true;
        }
    }
    if (map.tiles.size() != total) map.error = "the file ends before every tile is read";
    return map;
}

bool isPowerUp(char kind) { return std::string("BDEGHTZ").find(kind) != std::string::npos; }

// Tiles reachable from (x, y) by steps to an axis neighbour at most one unit higher.
std::set<std::pair<int, int>> reachableFrom(const ParsedMap& map, int x, int y) {
    std::set<std::pair<int, int>> seen{{x, y}};
    std::deque<std::pair<int, int>> queue{{x, y}};
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= map.cols || ny >= map.rows) continue;
            if (map.at(nx, ny).height - map.at(cx, cy).height > 1) continue;
            if (seen.insert({nx, ny}).second) queue.emplace_back(nx, ny);
        }
    }
    return seen;
}

int tileImageCount() {
    int n = 0;
    while (fileExists(runPath("grfx/tiles/" + std::to_string(n) + ".bmp"))) ++n;
    return n;
}

struct MapCase {
    int number, cols, rows, minSpawns, minPowerUps;
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << "map" << c.number; }

class EveryMap : public testing::TestWithParam<MapCase> {
protected:
    ParsedMap map = parseMap(readText(runPath("maps/map" + std::to_string(GetParam().number) + ".map")));
};

}  // namespace

TEST(MapReader, ReadsRecordsAcrossCommentsBlankLinesAndSharedLines) {
    const ParsedMap map = parseMap("3 1 # three tiles\n\n# a comment\n0 0 1 S 0 1 2 1 x 7 # trailing\n2 3 4\n");
    ASSERT_EQ(map.error, "");
    ASSERT_EQ(map.tiles.size(), 3u);
    EXPECT_EQ(map.tiles[0].kind, 'S');
    EXPECT_EQ(map.tiles[1].top, 2);
    EXPECT_EQ(map.tiles[1].kind, 'x');
    EXPECT_EQ(map.tiles[2].height, 2);
    EXPECT_EQ(map.tiles[2].kind, '-');
    EXPECT_TRUE(map.sizeLineComment && map.blankLine && map.commentLine && map.severalRecordsOnALine &&
                map.ignoredKind && map.recordWithoutKind);
    EXPECT_NE(parseMap("2 1\n0 0 1 S 0\n").error, "");
    EXPECT_NE(parseMap("1 1\n0 0 1 # 0\n").error, "");
}

TEST_P(EveryMap, HasItsSizeAndEveryTileInRange) {
    ASSERT_EQ(map.error, "");
    EXPECT_EQ(map.cols, GetParam().cols);
    EXPECT_EQ(map.rows, GetParam().rows);
    EXPECT_LE(map.longestLine, 255u);
    const int images = tileImageCount();
    for (const Record& r : map.tiles) {
        EXPECT_GE(r.height, 0);
        EXPECT_LE(r.height, 8);
        EXPECT_GE(r.top, 0);
        EXPECT_LT(r.top, images);
        EXPECT_GE(r.side, 0);
        EXPECT_LT(r.side, images);
    }
}

TEST_P(EveryMap, HasSpawnPointsAndEveryPowerUpLetter) {
    ASSERT_EQ(map.error, "");
    int spawns = 0, powerUps = 0;
    std::set<char> letters;
    for (const Record& r : map.tiles) {
        spawns += r.kind == 'S';
        if (isPowerUp(r.kind)) {
            ++powerUps;
            letters.insert(r.kind);
        }
    }
    EXPECT_GE(spawns, GetParam().minSpawns);
    EXPECT_GE(powerUps, GetParam().minPowerUps);
    EXPECT_EQ(letters, (std::set<char>{'B', 'D', 'E', 'G', 'H', 'T', 'Z'}));
}

TEST_P(EveryMap, EverySpawnPointReachesEverySpawnPointAndPowerUp) {
    ASSERT_EQ(map.error, "");
    std::vector<std::pair<int, int>> spawns, targets;
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x) {
            if (map.at(x, y).kind == 'S') spawns.emplace_back(x, y);
            if (map.at(x, y).kind == 'S' || isPowerUp(map.at(x, y).kind)) targets.emplace_back(x, y);
        }
    for (auto [sx, sy] : spawns) {
        const auto reached = reachableFrom(map, sx, sy);
        for (auto target : targets)
            EXPECT_TRUE(reached.count(target)) << "from spawn (" << sx << ", " << sy << ") to (" << target.first
                                               << ", " << target.second << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EveryMap,
                         testing::Values(MapCase{0, 12, 12, 4, 7}, MapCase{1, 14, 14, 4, 7}, MapCase{2, 16, 12, 4, 7},
                                         MapCase{3, 18, 10, 4, 7}, MapCase{4, 14, 14, 4, 7}, MapCase{5, 20, 20, 8, 7},
                                         MapCase{6, 16, 16, 4, 7}, MapCase{7, 10, 8, 4, 7}, MapCase{8, 15, 11, 4, 21},
                                         MapCase{9, 24, 24, 16, 7}),
                         [](const testing::TestParamInfo<MapCase>& info) { return "map" + std::to_string(info.param.number); });

TEST(Maps, TogetherUseEveryHeightAndTheFormatsLiberties) {
    std::set<int> heights;
    bool sizeLineComment = false, blankLine = false, severalRecordsOnALine = false, ignoredKind = false,
         recordWithoutKind = false;
    for (int n = 0; n < 10; ++n) {
        const ParsedMap map = parseMap(readText(runPath("maps/map" + std::to_string(n) + ".map")));
        for (const Record& r : map.tiles) heights.insert(r.height);
        sizeLineComment |= map.sizeLineComment;
        blankLine |= map.blankLine;
        severalRecordsOnALine |= map.severalRecordsOnALine;
        ignoredKind |= map.ignoredKind;
        recordWithoutKind |= map.recordWithoutKind;
    }
    EXPECT_EQ(heights, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(sizeLineComment && blankLine && severalRecordsOnALine && ignoredKind && recordWithoutKind);
}
