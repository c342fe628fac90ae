// The map file: its grammar, the records it places, and the files it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/texture_set.h"
#include "map_fixture.h"

using namespace maptest;

namespace {

// Compared exactly by the defaulted ==; PrintTo gives gtest a readable form for failures.
struct Spawn {
    float x, y;
    bool operator==(const Spawn&) const = default;
};

void PrintTo(const Spawn& s, std::ostream* out) {
    *out << "(" << s.x << ", " << s.y << ")";
}

// Every spawn point, ordered by its tile, since they are dealt at random.
std::vector<Spawn> spawnsOf(Map& map) {
    std::vector<Spawn> spawns;
    while (const std::optional<Point> p = map.takeRandomSpawnPoint()) spawns.push_back({p->x, p->y});
    std::sort(spawns.begin(), spawns.end(),
              [](const Spawn& a, const Spawn& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return spawns;
}

std::vector<int> heightsOf(Map& map) {
    std::vector<int> heights;
    for (int row = 0; row < map.getRows(); ++row)
        for (int col = 0; col < map.getCols(); ++col)
            heights.push_back(tileOf(map, col, row)->height);
    return heights;
}

struct GrammarCase {
    const char* name;
    std::string text;
    std::vector<int> heights;   // of a 2 by 1 map
    std::vector<Spawn> spawns;  // in the order of their tiles
};

constexpr float first = 0.495f;   // the spawn point of tile (0, 0)
constexpr float second = 1.495f;  // of tile (1, 0)

// Records are height, top, side, then an optional kind and its number; two records fill the grid
// before −7 −7, kind 1 takes 2 as its number so the next record reads 1 0 1, and 5abc gives height
// 5, abc 0.
const GrammarCase grammarCases[] = {
    {"one record per line", "2 1\n0 0 1 S 0\n1 2 1\n", {0, 1}, {{first, first}}},
    {"two records on one line", "2 1\n0 0 1 S 0 1 2 1\n", {0, 1}, {{first, first}}},
    {"carriage returns", "2 1\r\n0 0 1 S 0\r\n1 2 1\r\n", {0, 1}, {{first, first}}},
    {"comments and blank lines anywhere",
     "2 1 # size\n# a comment\n\n  \t\n3 0 1\n  # more\n\n4 0 1\n",
     {3, 4},
     {}},
    {"a comment after a record", "2 1\n3 0 1 - 0 # the rest\n4 0 1\n", {3, 4}, {}},
    {"a third record is not read", "2 1\n0 0 1\n1 2 1\nnot a record at all\n", {0, 1}, {}},
    {"the rest of the last line is not read",
     "2 1\n0 0 1 S 0 5 0 1 S 0 -7 -7\n",
     {0, 5},
     {{first, first}, {second, first}}},
    {"lower-case s and X place nothing, their numbers are read",
     "2 1\n0 0 1 s 4 2 0 1 X 9\n",
     {0, 2},
     {}},
    {"a kind without its number ends the line", "2 1\n0 0 1 S\n1 2 1\n", {0, 1}, {{first, first}}},
    {"a kind with a word for its number ends the line",
     "2 1\n0 0 1 S x 9 9 9\n1 2 1\n",
     {0, 1},
     {{first, first}}},
    {"a kind right after the side number", "2 1\n3 0 1S 7 4 0 1\n", {3, 4}, {{first, first}}},
    {"height words as atoi reads them", "2 1\nabc 0 1 - 0 5abc 0 1\n", {0, 5}, {}},
    {"a signed height", "2 1\n+2 0 1 - 0 -0 0 1\n", {2, 0}, {}},
    {"a digit as kind", "2 1\n0 0 1 1 2 1 0 1\n", {0, 1}, {}},
    {"the size line's own text after the numbers", "2 1 3 junk\n0 0 1\n1 0 1\n", {0, 1}, {}},
};

TEST(MapFile, ReadsTileRecordsByTheGrammar) {
    for (const GrammarCase& c : grammarCases) {
        bool loaded = false;
        auto map = loadText(c.text, &loaded);
        // A case that does not load ends the whole test there, with its name printed.
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(map->getCols(), 2) << c.name;
        EXPECT_EQ(map->getRows(), 1) << c.name;
        EXPECT_EQ(heightsOf(*map), c.heights) << c.name;
        EXPECT_EQ(spawnsOf(*map), c.spawns) << c.name;
    }
}

TEST(MapFile, FillsTheGridRowByRowColumnsFastest) {
    auto map = loadText("3 2\n1 0 0 - 0 2 0 0\n3 0 0 - 0 4 0 0 - 0 5 0 0 - 0 6 0 0\n");
    EXPECT_EQ(heightsOf(*map), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(MapFile, AMissingFileIsNamedWithTheFolderItIsLookedUpIn) {
    Map map;
    ::testing::internal::CaptureStderr();
    // The message ends with the working directory, an absolute path, so only its opening slash is
    // checked.
    EXPECT_FALSE(map.load("no such map.map"));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::StartsWith(
                    "Map::load: \"no such map.map\": cannot be opened: No such file or "
                    "directory (the game's data is looked up in the working directory \"/"));
}

TEST(MapFile, AnswersFalseWhenTheFileEndsBeforeTheLastTile) {
    bool loaded = true;
    loadText("2 1\n0 0 1\n", &loaded);
    EXPECT_FALSE(loaded);
    // Three records for a 2 by 2 grid; the fourth sits inside a comment.
    loadText("2 2\n0 0 1 0 0 1 0 0 1 - 0 # four would fill it", &loaded);
    EXPECT_FALSE(loaded);
}

// A line is read up to its 255th character, and the reading ends after an over-long line.
TEST(MapFile, AnOverLongLineIsCutAndEndsTheReading) {
    const std::string records = "0 0 1 - 0 1 0 1";
    bool loaded = false;
    // The records take 15 characters, padded to exactly 255.
    loadText("2 1\n" + records + std::string(255 - records.size(), ' ') + "\n", &loaded);
    EXPECT_TRUE(loaded) << "255 characters make a line";
    loadText("2 1\n" + records + std::string(300, ' ') + "\n", &loaded);
    EXPECT_TRUE(loaded) << "both records lie in the first 255 characters";
    // 9 characters and 250 spaces put the second record at character 260, beyond the cut.
    loadText("2 1\n0 0 1 - 0" + std::string(250, ' ') + "1 0 1\n", &loaded);
    EXPECT_FALSE(loaded) << "the second record lies beyond the cut";
    loadText("2 1\n0 0 1 - 0" + std::string(300, ' ') + "\n1 0 1\n", &loaded);
    EXPECT_FALSE(loaded) << "no line after an over-long one is read";
    loadText("2 1" + std::string(300, ' ') + "\n0 0 1\n1 0 1\n", &loaded);
    EXPECT_FALSE(loaded) << "not even after an over-long size line";
}

// Hand-made broken files, each refused with the file's name and the reason on standard error.
TEST(MapFile, RefusesBrokenFilesWithTheirReason) {
    const char* data = std::getenv("PYRELLE_TEST_DATA");
    ASSERT_NE(data, nullptr) << "PYRELLE_TEST_DATA names the tests' data folder";
    const std::string folder = std::string(data) + "/maps/";
    const std::string badSize =
        "line 1 does not give the size: columns and rows, 1 or more each, at most 262144 tiles";
    const auto badRecord = [](int line, int row, int col) {
        return "line " + std::to_string(line) + ", the record of row " + std::to_string(row) +
               " column " + std::to_string(col) +
               " is not \"height top side\" with a height of 0 to 65535 and texture numbers of 0 "
               "or more";
    };
    const struct {
        const char* name;
        std::string reason;
    } broken[] = {
        {"empty.map", "the file is empty: it has no size line"},
        {"no_size.map", badSize},
        {"size_not_a_number.map", badSize},
        {"zero_columns.map", badSize},
        {"negative_rows.map", badSize},
        {"size_too_large.map", badSize},
        {"size_beyond_int.map", badSize},
        {"negative_height.map", badRecord(3, 0, 1)},
        {"height_too_large.map", badRecord(2, 0, 0)},
        {"negative_top_texture.map", badRecord(2, 0, 0)},
        {"negative_side_texture.map", badRecord(2, 0, 0)},
        {"missing_side_texture.map", badRecord(2, 0, 0)},
        {"texture_not_a_number.map", badRecord(2, 0, 0)},
        {"texture_beyond_int.map", badRecord(2, 0, 0)},
        {"too_few_records.map", "the file ends after 3 of its 4 tile records"},
    };
    for (const auto& c : broken) {
        const std::string path = folder + c.name;
        Map map;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(map.load(path.c_str())) << c.name;
        // The whole standard error must match, trailing newline included.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Map::load: \"" + path + "\": " + c.reason + "\n");
    }
}

// The reading that an over-long line ends says so.
TEST(MapFile, AnOverLongLineThatEndsTheReadingIsNamed) {
    ::testing::internal::CaptureStderr();
    bool loaded = true;
    loadText("2 1\n0 0 1 - 0" + std::string(300, ' ') + "\n1 0 1\n", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::EndsWith(
                    ": the file ends after 1 of its 2 tile records: line 2 is longer than 255 "
                    "characters, and the reading ends there\n"));
}

class MapFileTextures : public TileSetFixture {};

TEST_F(MapFileTextures, TileTexturesAreTheNumberedImagesOfTheTileSet) {
    // Tile (0, 0) has top 0 and side 1, tile (1, 0) top 2 and side 1.
    auto map = loadText("2 1\n0 0 1 S 0\n1 2 1\n");
    EXPECT_EQ(tileOf(*map, 0, 0)->topTexture, tileTextures->get(0));
    EXPECT_EQ(tileOf(*map, 0, 0)->sideTexture, tileTextures->get(1));
    EXPECT_EQ(tileOf(*map, 1, 0)->topTexture, tileTextures->get(2));
    EXPECT_EQ(tileOf(*map, 1, 0)->sideTexture, tileTextures->get(1));
    // Without this, the equalities above would also hold if every get answered null.
    EXPECT_NE(tileTextures->get(2), nullptr);
}

// A number beyond the tile set names no image: the map loads and the tile has no texture.
TEST_F(MapFileTextures, ATextureNumberBeyondTheSetGivesNoTexture) {
    bool loaded = false;
    // The set holds images 0 to 3 only, so neither 4 nor 99 finds one.
    auto map = loadText("1 1\n2 4 99\n", &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(tileOf(*map, 0, 0)->topTexture, nullptr);
    EXPECT_EQ(tileOf(*map, 0, 0)->sideTexture, nullptr);
}

}  // namespace
