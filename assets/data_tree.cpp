/*
 * Builds every game image into named groups and writes the data tree: maps, then images in their
 * formats, then sounds, then the settings if they are absent, and last the marker file.
 * makeImageGroups calls each art generator and names its frames from a path pattern. writeDataTree
 * picks an encoder for each file by its format. contactSheet lays the same groups out as rows on
 * one grey image.
 */
#include "data_tree.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "art.h"
#include "byte_writer.h"
#include "config.h"
#include "image_files.h"
#include "maps.h"
#include "sounds.h"
#include "wave_file.h"

namespace assets {

namespace {

ImageGroup frameGroup(const std::string& pattern, const std::vector<Image>& frames) {
    // pattern holds "#" where the frame number goes.
    ImageGroup group{pattern, {}};
    // Frames are numbered from 0 in place of the '#': "grfx/HUD/#.png" gives grfx/HUD/0.png, 1.png
    // and so on.
    const std::size_t mark = pattern.find('#');
    for (std::size_t i = 0; i < frames.size(); ++i)
        group.files.push_back({pattern.substr(0, mark) + std::to_string(i) + pattern.substr(mark + 1), frames[i], ImageFormat::dds});
    return group;
}

}  // namespace

std::vector<ImageGroup> makeImageGroups() {
    std::vector<ImageGroup> groups;
    // Directions: 0 UpLeft, 1 UpRight, 2 DownRight, 3 DownLeft.
    const std::array<const char*, 4> bodyNames{"UpLeft", "UpRight", "DownRight", "DownLeft"};
    const std::array<const char*, 4> shortNames{"UL", "UR", "DR", "DL"};
    // This loop order fixes the order of the groups, and of the rows in the contact sheet:
    // DownRight, DownLeft, UpLeft, UpRight, with the suit before the face each time.
    for (int d : {2, 3, 0, 1}) {
        groups.push_back(frameGroup(std::string("grfx/BodySuit/") + bodyNames[d] + "#.dds", bodySuitFrames(d)));
        groups.push_back(frameGroup(std::string("grfx/Face/") + bodyNames[d] + "Face#.dds", faceFrames(d)));
    }
    for (int d : {3, 2, 1, 0}) groups.push_back(frameGroup(std::string("grfx/Bomb/B") + shortNames[d] + "#.dds", bombFrames(d)));
    for (int d : {3, 2, 1, 0})
        groups.push_back(frameGroup(std::string("grfx/BombFeet/F") + shortNames[d] + "#.dds", bombFeetFrames(d)));
    groups.push_back(frameGroup("grfx/Explosion/Exp#.dds", explosionFrames()));

    ImageGroup icons{"grfx/PowerUps", {}};
    // Each file name is paired with the kind letter that powerUpIcon draws.
    const std::array<std::pair<const char*, char>, 7> kinds{
        {{"HP", 'H'}, {"HB", 'G'}, {"Bomb", 'B'}, {"Power", 'T'}, {"Radius", 'E'}, {"Speed", 'D'}, {"Size", 'Z'}}};
    for (auto [name, kind] : kinds)
        icons.files.push_back({std::string("grfx/PowerUps/") + name + ".dds", powerUpIcon(kind), ImageFormat::dds});
    groups.push_back(icons);
    groups.push_back(frameGroup("grfx/HomingArrow/Arrow#.dds", homingArrowFrames()));

    ImageGroup tiles = frameGroup("grfx/tiles/#.bmp", tileImages());
    // frameGroup marks every file as DDS, so the tile and HUD groups are remarked afterwards; the
    // extension in the pattern does not choose the encoder.
    for (ImageFile& f : tiles.files) f.format = ImageFormat::bmp;
    groups.push_back(tiles);
    ImageGroup hud = frameGroup("grfx/HUD/#.png", hudImages());
    for (ImageFile& f : hud.files) f.format = ImageFormat::png;
    groups.push_back(hud);
    return groups;
}

void writeDataTree(const std::string& folder, const std::vector<ImageGroup>& images) {
    const std::string root = folder + "/";
    // Paths are joined under folder with '/', and writeFile creates any missing subfolders.
    for (const MapFile& map : makeMaps()) writeTextFile(root + map.path, map.text);
    for (const ImageGroup& group : images)
        for (const ImageFile& f : group.files) {
            switch (f.format) {
            case ImageFormat::dds: writeFile(root + f.path, encodeDds(f.image)); break;
            case ImageFormat::bmp: writeFile(root + f.path, encodeBmp(f.image)); break;
            case ImageFormat::png: writeFile(root + f.path, encodePng(f.image)); break;
            }
        }
    for (const SoundFile& sound : makeSounds()) writeFile(root + sound.path, encodeWave(sound.samples));
    // Skips the settings when a file is already there, so rewriting the tree keeps the player's
    // file.
    writeSettingsIfMissing(folder);
    // Last, so that the build, which takes this file for the whole tree, sees only complete trees.
    writeTextFile(root + dataMarker,
                  "The game's data in this folder was written by pyrelle-assets. The build writes it "
                  "anew when this file is missing or older than the generator; pyrelle.cfg, the "
                  "settings, is only written where it is missing.\n");
}

void writeSettingsIfMissing(const std::string& folder) {
    const std::string settings = folder + "/pyrelle.cfg";
    if (!std::filesystem::exists(settings)) writeTextFile(settings, makeConfig());
}

Image contactSheet(const std::vector<ImageGroup>& images) {
    const int scale = 2;
    const int gap = 6;
    // The first pass sizes the sheet. Each group adds a row as tall as its tallest image at double
    // size, and the sheet is as wide as its widest row, with 6-pixel gaps throughout. Two 64x128
    // frames make a row 6 + 2 * (128 + 6) = 274 pixels wide and 256 tall.
    int width = gap;
    int height = gap;
    for (const ImageGroup& group : images) {
        int rowWidth = gap;
        int rowHeight = 0;
        for (const ImageFile& f : group.files) {
            rowWidth += f.image.width() * scale + gap;
            rowHeight = std::max(rowHeight, f.image.height() * scale);
        }
        width = std::max(width, rowWidth);
        height += rowHeight + gap;
    }
    Image sheet(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sheet.at(x, y) = Rgba8{128, 128, 128, 255};
    int y = gap;
    for (const ImageGroup& group : images) {
        int x = gap;
        int rowHeight = 0;
        for (const ImageFile& f : group.files) {
            // The second pass repeats the first pass's arithmetic, so each image lands inside the
            // size computed above.
            sheet.drawScaled(f.image, x, y, scale);
            x += f.image.width() * scale + gap;
            rowHeight = std::max(rowHeight, f.image.height() * scale);
        }
        y += rowHeight + gap;
    }
    return sheet;
}

}  // namespace assets
