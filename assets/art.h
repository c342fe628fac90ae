// The game's images, drawn in code. Directions: 0 UpLeft, 1 UpRight, 2 DownRight, 3 DownLeft.
#pragma once

#include <vector>

#include "image.h"

namespace assets {

inline constexpr int walkFrames = 12;

// The figure's body suit (light grey, tinted by the game), 64x128, feet at row 96.
std::vector<Image> bodySuitFrames(int direction);
// The face drawn over the body suit, same canvas and timing.
std::vector<Image> faceFrames(int direction);
// A bomb over the burning of its fuse, 64x128, bottom at row 100.
std::vector<Image> bombFrames(int direction);
// The walking feet under a homing bomb, 64x128.
std::vector<Image> bombFeetFrames(int direction);
// A blast growing and fading into smoke, 64x64, centred at (24, 32).
std::vector<Image> explosionFrames();
// The icon of a power-up kind (B, D, E, G, H, T or Z), 64x64.
Image powerUpIcon(char kind);
// The bobbing arrow over a homing target, 32x32.
std::vector<Image> homingArrowFrames();
// The tile images "grfx/tiles/N.bmp", 64x64, in the order of TileImage.
std::vector<Image> tileImages();
// The status-panel images "grfx/HUD/0.png" to "16.png".
std::vector<Image> hudImages();

}  // namespace assets
