// Compiled for AVX2 on its own, and called only where the processor has it. Everything here that
// the compiler may instantiate lives in this file's own namespace, so that no AVX2 copy of a
// shared inline function can stand in for the baseline one elsewhere.
#include "raster_span_avx2.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include "raster_texel_row.h"

namespace {

struct Avx2 {
    using Reg = __m256i;
    static constexpr int kPixels = 8;

    static Reg zero() { return _mm256_setzero_si256(); }
    static Reg set16(short value) { return _mm256_set1_epi16(value); }
    static Reg set32(int value) { return _mm256_set1_epi32(value); }
    static Reg load(const std::uint32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void store(std::uint32_t* p, Reg value) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
    }
    // Within each 128-bit half, as SSE2 does: pack undoes what unpack does.
    static Reg unpackLow(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg unpackHigh(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg pack(Reg low, Reg high) { return _mm256_packus_epi16(low, high); }
    static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg shiftRight16By8(Reg a) { return _mm256_srli_epi16(a, 8); }
    static Reg alphaToChannels(Reg a) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF);
    }
    static Reg alphaOf(Reg packed) { return _mm256_srli_epi32(packed, 24); }
    static bool allEqual32(Reg a, Reg b) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
    }
};

}  // namespace

namespace raster::avx2 {

bool available() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

int drawTexelRowLinear(bool modulate, bool blend, std::uint32_t* dst, int count,
                       const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fu,
                       std::uint32_t fv, std::uint32_t diffuse) {
    if (modulate) {
        return blend ? raster::drawTexelRowLinear<Avx2, true, true>(dst, count, row0, row1, fu, fv,
                                                                    diffuse)
                     : raster::drawTexelRowLinear<Avx2, true, false>(dst, count, row0, row1, fu, fv,
                                                                     diffuse);
    }
    return blend ? raster::drawTexelRowLinear<Avx2, false, true>(dst, count, row0, row1, fu, fv,
                                                                 diffuse)
                 : raster::drawTexelRowLinear<Avx2, false, false>(dst, count, row0, row1, fu, fv,
                                                                  diffuse);
}

}  // namespace raster::avx2

#else

namespace raster::avx2 {

bool available() {
    return false;
}

int drawTexelRowLinear(bool, bool, std::uint32_t*, int, const std::uint32_t*, const std::uint32_t*,
                       std::uint32_t, std::uint32_t, std::uint32_t) {
    return 0;
}

}  // namespace raster::avx2

#endif
