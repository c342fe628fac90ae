// Numbers of the tile images in "grfx/tiles", shared by the tile painter and the maps.
#pragma once

namespace assets {

enum TileImage : int {
    grassTop = 0,
    earthSide = 1,
    stoneSlabTop = 2,
    stoneBrickSide = 3,
    sandTop = 4,
    sandstoneSide = 5,
    metalTop = 6,
    metalSide = 7,
    spawnPadTop = 8,
    itemPadTop = 9,
    snowTop = 10,
    iceTop = 11,
    woodDeckTop = 12,
    woodSide = 13,
    tileImageCount = 14,
};

}  // namespace assets
