// The sprite span eight pixels at a time with AVX2, where the processor has it (asked once, at
// run time): the same pixels as the SSE2 and the one-pixel-at-a-time loops.
#pragma once

#include <cstdint>

namespace raster::avx2 {

bool available();

// As drawTexelRowLinear; modulate and blend as its template arguments.
int drawTexelRowLinear(bool modulate, bool blend, std::uint32_t* dst, int count,
                       const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fu,
                       std::uint32_t fv, std::uint32_t diffuse);

}  // namespace raster::avx2
