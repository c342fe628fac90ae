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

// Writes the tree into the folder.
void writeDataTree(const std::string& folder, const std::vector<ImageGroup>& images);

// One PNG of every image, enlarged, on a grey background, a row per group.
Image contactSheet(const std::vector<ImageGroup>& images);

}  // namespace assets
