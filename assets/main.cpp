// pyrelle-assets: writes the game's data tree into a folder.
//
//   pyrelle-assets FOLDER [--contact-sheet FILE.png | --settings-only]
//
// With --contact-sheet it also writes one PNG that shows every image, enlarged. With
// --settings-only it writes nothing but the default "pyrelle.cfg", and that only where the folder
// has none.

#include <exception>
#include <iostream>
#include <string>

#include "byte_writer.h"
#include "data_tree.h"
#include "image_files.h"

int main(int argc, char** argv) {
    const auto usage = [&] {
        std::cerr << "usage: " << argv[0] << " FOLDER [--contact-sheet FILE.png | --settings-only]\n";
        return 2;
    };
    std::string folder;
    std::string sheetPath;
    bool settingsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else if (arg == "--settings-only")
            settingsOnly = true;
        else if (folder.empty() && arg.rfind("--", 0) != 0)
            folder = arg;
        else
            return usage();
    }
    if (folder.empty() || (settingsOnly && !sheetPath.empty())) return usage();
    try {
        if (settingsOnly) {
            assets::writeSettingsIfMissing(folder);
            return 0;
        }
        const auto images = assets::makeImageGroups();
        assets::writeDataTree(folder, images);
        if (!sheetPath.empty()) assets::writeFile(sheetPath, assets::encodePng(assets::contactSheet(images)));
    } catch (const std::exception& e) {
        std::cerr << "pyrelle-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
