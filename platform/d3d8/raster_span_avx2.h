// The two spans that fill most of a frame, eight pixels at a time with AVX2, where the processor
// has it (asked once, at run time): the same pixels as the one-pixel-at-a-time loops.
#pragma once

#include <cstdint>

namespace raster::avx2 {

bool available();

// As drawTexelRowLinear; modulate and blend as its template arguments.
int drawTexelRowLinear(bool modulate, bool blend, std::uint32_t* dst, int count,
                       const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fu,
                       std::uint32_t fv, std::uint32_t diffuse);

// Bilinear texels between two texel rows, clamped at the rows' ends, at any step along them (a
// scaled sprite): pixel i blends columns x and x + 1 of row0 and row1, x the whole part of the
// 32.32 coordinate s + i ds, by its fraction and by fv. Draws all count pixels and answers count.
int drawGatheredLinear(bool modulate, bool blend, std::uint32_t* dst, int count, std::uint64_t s,
                       std::uint64_t ds, const std::uint32_t* row0, const std::uint32_t* row1,
                       int width, std::uint32_t fv, std::uint32_t diffuse);

// Point-sampled, wrapped texels written as they are (the map's tiles): pixel i takes the texel
// at the 32.32 coordinates s + i ds, t + i dt. The texture's sides are powers of two, width
// 1 << shift. Draws all count pixels and answers count.
int drawPointWrapped(std::uint32_t* dst, int count, std::uint64_t s, std::uint64_t t,
                     std::uint64_t ds, std::uint64_t dt, const std::uint32_t* texels, int width,
                     int height, int shift);

}  // namespace raster::avx2
