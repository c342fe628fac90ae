/*
 * Turns a text, or a short notation with one string per row, into a Map by writing a temporary map
 * file and reading it with Map::load. The fixture writes one solid-colour BMP per entry of
 * tileColours and loads them as a numbered TextureSet on the window's device. mapOf builds a text
 * and passes it to loadText, and tileOf reads tiles back at their centres.
 */
#include "map_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/image.h"
#include "assets/image_files.h"
#include "framework/texture_set.h"

namespace maptest {

std::unique_ptr<Map> loadText(const std::string& text, bool* loaded) {
    const std::string path = ::testing::TempDir() + "world_map_test.map";
    // Binary mode keeps "\r\n" as written, which the carriage-return grammar case needs; the map
    // comes back even when load fails, and only *loaded tells.
    std::ofstream(path, std::ios::binary) << text;
    auto map = std::make_unique<Map>();
    bool answer = map->load(path.c_str());
    std::remove(path.c_str());
    if (loaded != nullptr) {
        *loaded = answer;
    }
    return map;
}

std::unique_ptr<Map> mapOf(const std::vector<std::string>& rows) {
    std::ostringstream text;
    std::istringstream firstRow(rows.front());
    int cols = 0;
    // The column count comes from the first row's words alone.
    for (std::string word; firstRow >> word;) ++cols;
    text << cols << ' ' << rows.size() << '\n';
    for (const std::string& row : rows) {
        std::istringstream words(row);
        for (std::string word; words >> word;) {
            // The leading digits are the height and the rest the kind: "0S" becomes "0 0 1 S 0 "
            // and "3" becomes "3 0 1 - 0 ".
            std::size_t digits = word.find_first_not_of("0123456789");
            text << word.substr(0, digits) << " 0 1";
            text << (digits == std::string::npos ? " - 0 " : " " + word.substr(digits) + " 0 ");
        }
        text << '\n';
    }
    bool loaded = false;
    auto map = loadText(text.str(), &loaded);
    // On failure the generated text is printed, so a bad row shows as the loader saw it.
    EXPECT_TRUE(loaded) << text.str();
    return map;
}

Tile* tileOf(Map& map, int col, int row) {
    // Looked up at the tile's centre, away from its borders.
    const float centre[2] = {col + 0.5f, row + 0.5f};
    return map.tileAt(centre);
}

void TileSetFixture::SetUp() {
    MainWindowFixture::SetUp();
    const std::filesystem::path folder = ::testing::TempDir() + "world_map_tiles";
    std::filesystem::create_directories(folder);
    int number = 0;
    for (std::uint32_t colour : tileColours) {
        assets::Image image(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // 0x2040A0 splits into red 0x20, green 0x40 and blue 0xA0, fully opaque.
                image.at(x, y) = {static_cast<std::uint8_t>(colour >> 16),
                                  static_cast<std::uint8_t>(colour >> 8),
                                  static_cast<std::uint8_t>(colour), 255};
            }
        }
        const std::vector<std::uint8_t> bytes = assets::encodeBmp(image);
        // Named 0.bmp upward in tileColours' order, which is the number the set gives each image.
        std::ofstream(folder / (std::to_string(number++) + ".bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    tileTextures = new TextureSet(folder.string(), "bmp", device());
}

void TileSetFixture::TearDown() {
    // Released before the base TearDown, the reverse of SetUp's order.
    delete tileTextures;
    tileTextures = nullptr;
    MainWindowFixture::TearDown();
}

}  // namespace maptest
