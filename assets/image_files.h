// Encoders of the game's three image formats.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace assets {

// DirectDraw surface, uncompressed 32-bit A8R8G8B8, one level, rows top to bottom.
std::vector<std::uint8_t> encodeDds(const Image& image);
// Windows bitmap, 24-bit, rows bottom to top; alpha is dropped.
std::vector<std::uint8_t> encodeBmp(const Image& image);
// PNG, 8-bit RGBA, through libpng.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace assets
