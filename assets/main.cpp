// pyrelle-assets: writes the game's data tree into a folder.
//
//   pyrelle-assets FOLDER [--contact-sheet FILE.png]
//
// With --contact-sheet it also writes one PNG that shows every image, enlarged.

#include <exception>
#include <iostream>
#include <string>

#include "byte_writer.h"
#include "data_tree.h"
#include "image_files.h"

int main(int argc, char** argv) {
    std::string folder;
    std::string sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else if (folder.empty() && arg.rfind("--", 0) != 0)
            folder = arg;
        else {
            std::cerr << "usage: " << argv[0] << " FOLDER [--contact-sheet FILE.png]\n";
            return 2;
        }
    }
    if (folder.empty()) {
        std::cerr << "usage: " << argv[0] << " FOLDER [--contact-sheet FILE.png]\n";
        return 2;
    }
    try {
        const auto images = assets::makeImageGroups();
        assets::writeDataTree(folder, images);
        if (!sheetPath.empty()) assets::writeFile(sheetPath, assets::encodePng(assets::contactSheet(images)));
    } catch (const std::exception& e) {
        std::cerr << "pyrelle-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
