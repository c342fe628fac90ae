#include <gtest/gtest.h>

#include <filesystem>

#include "framework/working_directory_hint.h"

// A relative path is looked up in the working directory, which the hint names whole; an absolute
// path is where it says, so it gets no hint.
TEST(WorkingDirectoryHint, NamesTheWorkingDirectoryForRelativePathsOnly) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::filesystem::current_path(folder);
    const std::string named = " (the game's data is looked up in the working directory \"" +
                              std::filesystem::current_path().string() + "\")";
    EXPECT_EQ(workingDirectoryHint("maps/map01.txt"), named);
    EXPECT_EQ(workingDirectoryHint("sfx/ow.wav"), named);
    EXPECT_EQ(workingDirectoryHint("/no/such/maps/map01.txt"), "");
    std::filesystem::current_path(before);
}
