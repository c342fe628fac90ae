// The generator writes the same bytes every time it runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>

#include "assets/config.h"
#include "data_files.h"

namespace fs = std::filesystem;
using namespace assets_test;

namespace {

std::map<std::string, std::vector<std::uint8_t>> readTree(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = readBytes(entry.path().string());
    return files;
}

int runGenerator(const std::string& arguments) {
    return std::system((std::string("\"") + PYRELLE_ASSETS_GENERATOR + "\" " + arguments + " > /dev/null 2>&1").c_str());
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pyrelle-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

}  // namespace

TEST(DataTree, TwoRunsWriteIdenticalTrees) {
    TempFolder first, second;
    // Side by side: in a sanitizer build on a busy machine each run takes minutes.
    auto firstRun = std::async(std::launch::async, runGenerator, first.path.string());
    ASSERT_EQ(runGenerator(second.path.string()), 0);
    ASSERT_EQ(firstRun.get(), 0);
    const auto a = readTree(first.path);
    const auto b = readTree(second.path);
    // pyrelle.cfg, the tree's marker, 10 maps, 211 sprite frames, 14 tiles, 17 panel images,
    // 13 sounds.
    EXPECT_EQ(a.size(), 2u + 10u + 211u + 14u + 17u + 13u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between runs";
    }
}

// The settings are the player's: a generation writes the whole tree but leaves an edited
// pyrelle.cfg as it is, and the build's step for the settings alone writes the defaults only
// where the file is missing.
TEST(DataTree, AGenerationKeepsTheSettingsThatItFindsAndWritesMissingOnes) {
    TempFolder folder;
    const fs::path settings = folder.path / "pyrelle.cfg";
    const std::string edited = "fullscreen=1\n[Network]\nclientNum=4\nconnectIP=192.0.2.9\n";
    std::ofstream(settings) << edited;
    ASSERT_EQ(runGenerator(folder.path.string()), 0);
    EXPECT_EQ(readText(settings.string()), edited);
    EXPECT_TRUE(fileExists((folder.path / "pyrelle-data.stamp").string()));
    EXPECT_TRUE(fileExists((folder.path / "maps/map0.map").string()));

    ASSERT_EQ(runGenerator(folder.path.string() + " --settings-only"), 0);
    EXPECT_EQ(readText(settings.string()), edited);
    fs::remove(settings);
    ASSERT_EQ(runGenerator(folder.path.string() + " --settings-only"), 0);
    EXPECT_EQ(readText(settings.string()), assets::makeConfig());
}

TEST(DataTree, GeneratorWithoutFolderFailsWithUsage) {
    EXPECT_NE(runGenerator(""), 0);
    EXPECT_NE(runGenerator("--contact-sheet"), 0);
    EXPECT_NE(runGenerator("--settings-only"), 0);
}
