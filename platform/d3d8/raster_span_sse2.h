// Four pixels at a time with SSE2 for the span that fills most of a frame's sprites: bilinear
// texels along a texel row, modulated and blended. It gives exactly the pixels of the
// one-pixel-at-a-time loop: the same integer arithmetic, channel by channel in 16-bit lanes. It
// returns how many pixels it drew; the caller draws the rest.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

namespace raster::sse2 {

// (a (256 - w) + b w) >> 8 in 16-bit lanes; every product and sum stays below 65536.
inline __m128i lerp16(__m128i a, __m128i b, __m128i weight, __m128i rest) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, rest), _mm_mullo_epi16(b, weight)), 8);
}

// round(x / 255) in 16-bit lanes for x up to 255 * 255.
inline __m128i divide255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes blended over the target's two pixels by their alpha.
inline __m128i blendOver(__m128i colour, __m128i target) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, 0xFF), 0xFF);
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return divide255(_mm_add_epi16(_mm_mullo_epi16(colour, alpha), _mm_mullo_epi16(target, rest)));
}

// Pixel i blends texel columns i and i + 1 of row0 and row1 with the fractions fu and fv
// (0 to 255); columns up to count are read.
template <bool Modulate, bool Blend>
inline int drawTexelRowLinear(std::uint32_t* dst, int count, const std::uint32_t* row0,
                              const std::uint32_t* row1, std::uint32_t fu, std::uint32_t fv,
                              std::uint32_t diffuse) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i u = _mm_set1_epi16(static_cast<short>(fu));
    const __m128i uRest = _mm_set1_epi16(static_cast<short>(256 - fu));
    const __m128i v = _mm_set1_epi16(static_cast<short>(fv));
    const __m128i vRest = _mm_set1_epi16(static_cast<short>(256 - fv));
    const __m128i diffuse16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(diffuse)), zero);
    auto load = [](const std::uint32_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i top = load(row0 + i), bottom = load(row1 + i);
        const __m128i nextTop = load(row0 + i + 1), nextBottom = load(row1 + i + 1);
        // Columns i, i + 1 | i + 2, i + 3, blended vertically; then the columns one to the right.
        const __m128i left01 =
            lerp16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), v, vRest);
        const __m128i left23 =
            lerp16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), v, vRest);
        const __m128i right01 =
            lerp16(_mm_unpacklo_epi8(nextTop, zero), _mm_unpacklo_epi8(nextBottom, zero), v, vRest);
        const __m128i right23 =
            lerp16(_mm_unpackhi_epi8(nextTop, zero), _mm_unpackhi_epi8(nextBottom, zero), v, vRest);
        __m128i pixels01 = lerp16(left01, right01, u, uRest);
        __m128i pixels23 = lerp16(left23, right23, u, uRest);
        if constexpr (Modulate) {
            pixels01 = divide255(_mm_mullo_epi16(pixels01, diffuse16));
            pixels23 = divide255(_mm_mullo_epi16(pixels23, diffuse16));
        }
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i packed = _mm_packus_epi16(pixels01, pixels23);
        if constexpr (Blend) {
            // Four opaque pixels replace the target and four transparent ones leave it, as the
            // blend would.
            const __m128i alpha = _mm_srli_epi32(packed, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) != 0xFFFF) {
                const __m128i target = _mm_loadu_si128(out);
                _mm_storeu_si128(
                    out, _mm_packus_epi16(blendOver(pixels01, _mm_unpacklo_epi8(target, zero)),
                                          blendOver(pixels23, _mm_unpackhi_epi8(target, zero))));
                continue;
            }
        }
        _mm_storeu_si128(out, packed);
    }
    return i;
}

}  // namespace raster::sse2

#endif
