// Resampling of decoded images, as the texture loader needs to fit power-of-two textures.
#pragma once

#include "image_decoder.h"

namespace imaging {

// The image resampled to width x height with a triangle filter: bilinear interpolation when a
// side grows, a weighted average of the covered pixels when it shrinks. Each channel is filtered
// on its own; the edges are clamped.
DecodedImage stretchImage(const DecodedImage& source, std::uint32_t width, std::uint32_t height);

// The image stretched so that each side is the next power of two, at most maxSide (a power of
// two), as textures need; the image itself where its sides already are.
DecodedImage stretchToPowersOfTwo(DecodedImage image, std::uint32_t maxSide);

}  // namespace imaging
