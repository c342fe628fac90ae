// The vector operations of the sprite span on SSE2, four pixels a vector: the baseline of every
// x86-64 processor.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

namespace raster {

struct Sse2 {
    using Reg = __m128i;
    static constexpr int kPixels = 4;

    static Reg zero() { return _mm_setzero_si128(); }
    static Reg set16(short value) { return _mm_set1_epi16(value); }
    static Reg set32(int value) { return _mm_set1_epi32(value); }
    static Reg load(const std::uint32_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void store(std::uint32_t* p, Reg value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
    }
    static Reg unpackLow(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg unpackHigh(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg pack(Reg low, Reg high) { return _mm_packus_epi16(low, high); }
    static Reg or32(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg shiftRight16By8(Reg a) { return _mm_srli_epi16(a, 8); }
    // Each pixel's alpha (16-bit lanes) in all four of its channels.
    static Reg alphaToChannels(Reg a) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF);
    }
    // Each packed pixel's alpha, as a 32-bit number.
    static Reg alphaOf(Reg packed) { return _mm_srli_epi32(packed, 24); }
    static bool allEqual32(Reg a, Reg b) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
    }
};

}  // namespace raster

#endif
