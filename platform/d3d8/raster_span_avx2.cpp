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
    static Reg or32(Reg a, Reg b) { return _mm256_or_si256(a, b); }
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
    // The first n lanes (n below eight), for the end of a span.
    static Reg maskFor(int n) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    static Reg maskedLoad(const std::uint32_t* p, Reg mask) {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
    }
    static void maskedStore(std::uint32_t* p, Reg mask, Reg value) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, value);
    }
};

// The 64-bit coordinates start + step i of the pixels i = 0, 1, 4, 5 of eight (first) and
// 2, 3, 6, 7 (second), built with additions and shifts, exact modulo 2^64 as the products are.
void coordinates(std::uint64_t start, std::uint64_t step, __m256i* first, __m256i* second) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi64x(static_cast<long long>(step));
    const __m256i odd = _mm256_blend_epi32(zero, one, 0b11001100);
    const __m256i four = _mm256_blend_epi32(zero, _mm256_slli_epi64(one, 2), 0b11110000);
    *first = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(start)),
                              _mm256_add_epi64(odd, four));
    *second = _mm256_add_epi64(*first, _mm256_slli_epi64(one, 1));
}

// Pixels 0, 1, 4, 5 of eight in one register of four 64-bit coordinates and 2, 3, 6, 7 in the
// other: their high halves (the whole texels) or low halves (the fractions), taken together, are
// the eight pixels' in order.
__m256i highHalves(__m256i first, __m256i second) {
    return _mm256_castps_si256(_mm256_shuffle_ps(
        _mm256_castsi256_ps(first), _mm256_castsi256_ps(second), _MM_SHUFFLE(3, 1, 3, 1)));
}

__m256i lowHalves(__m256i first, __m256i second) {
    return _mm256_castps_si256(_mm256_shuffle_ps(
        _mm256_castsi256_ps(first), _mm256_castsi256_ps(second), _MM_SHUFFLE(2, 0, 2, 0)));
}

template <bool Modulate, bool Blend>
int gatheredLinear(std::uint32_t* dst, int count, std::uint64_t s, std::uint64_t ds,
                   const std::uint32_t* row0, const std::uint32_t* row1, int width,
                   std::uint32_t fv, std::uint32_t diffuse) {
    using V = Avx2;
    const __m256i zero = V::zero();
    const __m256i v = V::set16(static_cast<short>(fv));
    const __m256i vRest = V::set16(static_cast<short>(256 - fv));
    const __m256i diffuse16 = V::unpackLow(V::set32(static_cast<int>(diffuse)), zero);
    const __m256i lastColumn = _mm256_set1_epi32(width - 1);
    const __m256i one = _mm256_set1_epi32(1);
    __m256i first, second;
    coordinates(s, ds, &first, &second);
    const __m256i step = _mm256_set1_epi64x(static_cast<long long>(ds * 8));
    auto gather = [](const std::uint32_t* row, __m256i columns) {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), columns, 4);
    };
    // Each column blended vertically, packed back to eight bits (exact: a blend of bytes stays
    // within a byte).
    auto columnsBetween = [&](__m256i top, __m256i bottom) {
        return V::pack(
            raster::lerp16<V>(V::unpackLow(top, zero), V::unpackLow(bottom, zero), v, vRest),
            raster::lerp16<V>(V::unpackHigh(top, zero), V::unpackHigh(bottom, zero), v, vRest));
    };
    // Enlarged (less than 6/7 texel a pixel), the eight pixels read at most eight neighbouring
    // columns: two row loads and a shuffle take the place of four gathers.
    const bool fewColumns = ds < (std::uint64_t{6} << 32) / 7;
    int i = 0;
    for (; i < count; i += 8) {
        // The last pixels of the span under a mask: the target is neither read nor written
        // beyond it.
        const __m256i mask = count - i >= 8 ? _mm256_set1_epi32(-1) : V::maskFor(count - i);
        const __m256i x = highHalves(first, second);
        // Each pixel's fraction in both 16-bit halves of its 32 bits.
        const __m256i fu = _mm256_mullo_epi32(_mm256_srli_epi32(lowHalves(first, second), 24),
                                              _mm256_set1_epi32(0x00010001));
        const __m256i fuRest = _mm256_sub_epi16(V::set16(256), fu);
        const int base =
            static_cast<int>(static_cast<std::int64_t>(s + ds * std::uint64_t(i)) >> 32);
        first = _mm256_add_epi64(first, step);
        second = _mm256_add_epi64(second, step);
        __m256i left, right;
        if (fewColumns && base >= 0 && base + 8 <= width) {
            const __m256i columns = columnsBetween(V::load(row0 + base), V::load(row1 + base));
            const __m256i at = _mm256_sub_epi32(x, _mm256_set1_epi32(base));
            left = _mm256_permutevar8x32_epi32(columns, at);
            right = _mm256_permutevar8x32_epi32(columns, _mm256_add_epi32(at, one));
        } else {
            const __m256i x0 = _mm256_min_epi32(_mm256_max_epi32(x, zero), lastColumn);
            const __m256i x1 =
                _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(x, one), zero), lastColumn);
            left = columnsBetween(gather(row0, x0), gather(row1, x0));
            right = columnsBetween(gather(row0, x1), gather(row1, x1));
        }
        // The pixels of unpack's half, their fractions spread over their four channels.
        auto filtered = [&](auto unpack, auto spread) {
            __m256i pixels = raster::lerp16<V>(unpack(left, zero), unpack(right, zero), spread(fu),
                                               spread(fuRest));
            if constexpr (Modulate) pixels = raster::divide255<V>(V::mul16(pixels, diffuse16));
            return pixels;
        };
        const __m256i low =
            filtered(V::unpackLow, [](__m256i a) { return _mm256_unpacklo_epi32(a, a); });
        const __m256i high =
            filtered(V::unpackHigh, [](__m256i a) { return _mm256_unpackhi_epi32(a, a); });
        const __m256i packed = V::pack(low, high);
        if constexpr (Blend) {
            // Opaque pixels replace the target and transparent ones leave it.
            const __m256i alpha = V::alphaOf(packed);
            if (V::allEqual32(alpha, zero)) continue;
            if (!V::allEqual32(alpha, V::set32(255))) {
                const __m256i target = V::maskedLoad(dst + i, mask);
                V::maskedStore(dst + i, mask,
                               V::pack(raster::blendOver<V>(low, V::unpackLow(target, zero)),
                                       raster::blendOver<V>(high, V::unpackHigh(target, zero))));
                continue;
            }
        }
        V::maskedStore(dst + i, mask, packed);
    }
    return count;
}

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

int drawGatheredLinear(bool modulate, bool blend, std::uint32_t* dst, int count, std::uint64_t s,
                       std::uint64_t ds, const std::uint32_t* row0, const std::uint32_t* row1,
                       int width, std::uint32_t fv, std::uint32_t diffuse) {
    if (modulate) {
        return blend
                   ? gatheredLinear<true, true>(dst, count, s, ds, row0, row1, width, fv, diffuse)
                   : gatheredLinear<true, false>(dst, count, s, ds, row0, row1, width, fv, diffuse);
    }
    return blend ? gatheredLinear<false, true>(dst, count, s, ds, row0, row1, width, fv, diffuse)
                 : gatheredLinear<false, false>(dst, count, s, ds, row0, row1, width, fv, diffuse);
}

int drawPointWrapped(std::uint32_t* dst, int count, std::uint64_t s, std::uint64_t t,
                     std::uint64_t ds, std::uint64_t dt, const std::uint32_t* texels, int width,
                     int height, int shift) {
    __m256i sFirst, sSecond, tFirst, tSecond;
    coordinates(s, ds, &sFirst, &sSecond);
    coordinates(t, dt, &tFirst, &tSecond);
    const __m256i sStep = _mm256_set1_epi64x(static_cast<long long>(ds * 8));
    const __m256i tStep = _mm256_set1_epi64x(static_cast<long long>(dt * 8));
    const __m256i widthMask = _mm256_set1_epi32(width - 1);
    const __m256i heightMask = _mm256_set1_epi32(height - 1);
    const __m128i rowShift = _mm_cvtsi32_si128(shift);
    for (int i = 0; i < count; i += 8) {
        const __m256i x = _mm256_and_si256(highHalves(sFirst, sSecond), widthMask);
        const __m256i y = _mm256_and_si256(highHalves(tFirst, tSecond), heightMask);
        const __m256i index = _mm256_add_epi32(_mm256_sll_epi32(y, rowShift), x);
        const __m256i colours =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
        if (count - i >= 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), colours);
        } else {
            // The last pixels of the span under a mask; every index is inside the texture.
            Avx2::maskedStore(dst + i, Avx2::maskFor(count - i), colours);
        }
        sFirst = _mm256_add_epi64(sFirst, sStep);
        sSecond = _mm256_add_epi64(sSecond, sStep);
        tFirst = _mm256_add_epi64(tFirst, tStep);
        tSecond = _mm256_add_epi64(tSecond, tStep);
    }
    return count;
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

int drawGatheredLinear(bool, bool, std::uint32_t*, int, std::uint64_t, std::uint64_t,
                       const std::uint32_t*, const std::uint32_t*, int, std::uint32_t,
                       std::uint32_t) {
    return 0;
}

int drawPointWrapped(std::uint32_t*, int, std::uint64_t, std::uint64_t, std::uint64_t,
                     std::uint64_t, const std::uint32_t*, int, int, int) {
    return 0;
}

}  // namespace raster::avx2

#endif
