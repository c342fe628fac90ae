// The whole data tree of the game: configuration, maps, images and sounds.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace assets {

enum class ImageFormat { dds, bmp, png };

struct ImageFile {
    std::string path;  // relative to the data folder
    Image image;
    ImageFormat format;
};

struct ImageGroup {
    std::string name;
    std::vector<ImageFile> files;
};

// Every image of the game, grouped as the game loads them.
std::vector<ImageGroup> makeImageGroups();

// The file that stands for a complete tree, written last: the build generates the tree when it is
// missing or older than the generator.
inline constexpr const char* dataMarker = "pyrelle-data.stamp";

// Writes the tree into the folder: its data anew, the settings only where there are none yet.
void writeDataTree(const std::string& folder, const std::vector<ImageGroup>& images);

// Writes the default "pyrelle.cfg" into the folder unless there is one: the settings there are
// the player's, edited or not.
void writeSettingsIfMissing(const std::string& folder);

// One PNG of every image, enlarged, on a grey background, a row per group.
Image contactSheet(const std::vector<ImageGroup>& images);

}  // namespace assets
