// The span that fills most of a frame's sprites, several pixels at a time: bilinear texels along
// a texel row, modulated and blended. Written once for any vector width: V gives the vector
// operations (SSE2, four pixels a vector, or AVX2, eight). It gives exactly the pixels of the
// one-pixel-at-a-time loop: the same integer arithmetic, channel by channel in 16-bit lanes.
#pragma once

#include <cstdint>

namespace raster {

// (a (256 - w) + b w) >> 8 in 16-bit lanes; every product and sum stays below 65536.
template <class V>
inline typename V::Reg lerp16(typename V::Reg a, typename V::Reg b, typename V::Reg weight,
                              typename V::Reg rest) {
    return V::shiftRight16By8(V::add16(V::mul16(a, rest), V::mul16(b, weight)));
}

// round(x / 255) in 16-bit lanes for x up to 255 * 255.
template <class V>
inline typename V::Reg divide255(typename V::Reg x) {
    x = V::add16(x, V::set16(128));
    return V::shiftRight16By8(V::add16(x, V::shiftRight16By8(x)));
}

// Pixels in 16-bit lanes blended over the target's pixels by their alpha.
template <class V>
inline typename V::Reg blendOver(typename V::Reg colour, typename V::Reg target) {
    const typename V::Reg alpha = V::alphaToChannels(colour);
    const typename V::Reg rest = V::sub16(V::set16(255), alpha);
    return divide255<V>(V::add16(V::mul16(colour, alpha), V::mul16(target, rest)));
}

// Pixel i blends texel columns i and i + 1 of row0 and row1 with the fractions fu and fv
// (0 to 255); columns up to count are read. Returns how many pixels it drew: all of them where V
// masks, otherwise a multiple of V::kPixels, the caller drawing the rest.
template <class V, bool Modulate, bool Blend>
inline int drawTexelRowLinear(std::uint32_t* dst, int count, const std::uint32_t* row0,
                              const std::uint32_t* row1, std::uint32_t fu, std::uint32_t fv,
                              std::uint32_t diffuse) {
    using Reg = typename V::Reg;
    const Reg zero = V::zero();
    const Reg u = V::set16(static_cast<short>(fu));
    const Reg uRest = V::set16(static_cast<short>(256 - fu));
    const Reg v = V::set16(static_cast<short>(fv));
    const Reg vRest = V::set16(static_cast<short>(256 - fv));
    const Reg diffuse16 = V::unpackLow(V::set32(static_cast<int>(diffuse)), zero);
    // The pixels from i on, all of a vector or, where V can mask its loads and stores, the
    // first n of one.
    auto drawPixels = [&](int i, auto load, auto store) {
        const Reg top = load(row0 + i), bottom = load(row1 + i);
        const Reg nextTop = load(row0 + i + 1), nextBottom = load(row1 + i + 1);
        if constexpr (Blend) {
            // Pixels that read only transparent texels come out transparent and leave the
            // target as it is: nothing to filter.
            const Reg any = V::or32(V::or32(top, bottom), V::or32(nextTop, nextBottom));
            if (V::allEqual32(V::alphaOf(any), zero)) return;
        }
        // The columns in the low and high halves of each pair of pixels, blended vertically;
        // then the columns one to the right.
        const Reg leftLow =
            lerp16<V>(V::unpackLow(top, zero), V::unpackLow(bottom, zero), v, vRest);
        const Reg leftHigh =
            lerp16<V>(V::unpackHigh(top, zero), V::unpackHigh(bottom, zero), v, vRest);
        const Reg rightLow =
            lerp16<V>(V::unpackLow(nextTop, zero), V::unpackLow(nextBottom, zero), v, vRest);
        const Reg rightHigh =
            lerp16<V>(V::unpackHigh(nextTop, zero), V::unpackHigh(nextBottom, zero), v, vRest);
        Reg pixelsLow = lerp16<V>(leftLow, rightLow, u, uRest);
        Reg pixelsHigh = lerp16<V>(leftHigh, rightHigh, u, uRest);
        if constexpr (Modulate) {
            pixelsLow = divide255<V>(V::mul16(pixelsLow, diffuse16));
            pixelsHigh = divide255<V>(V::mul16(pixelsHigh, diffuse16));
        }
        const Reg packed = V::pack(pixelsLow, pixelsHigh);
        if constexpr (Blend) {
            // Opaque pixels replace the target and transparent ones leave it, as the blend
            // would.
            const Reg alpha = V::alphaOf(packed);
            if (V::allEqual32(alpha, zero)) return;
            if (!V::allEqual32(alpha, V::set32(255))) {
                const Reg target = load(dst + i);
                store(dst + i, V::pack(blendOver<V>(pixelsLow, V::unpackLow(target, zero)),
                                       blendOver<V>(pixelsHigh, V::unpackHigh(target, zero))));
                return;
            }
        }
        store(dst + i, packed);
    };
    int i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) drawPixels(i, V::load, V::store);
    if constexpr (requires { V::maskFor(0); }) {
        if (i < count) {
            // Masked lanes are neither read nor written.
            const Reg mask = V::maskFor(count - i);
            drawPixels(
                i, [mask](const std::uint32_t* p) { return V::maskedLoad(p, mask); },
                [mask](std::uint32_t* p, Reg value) { V::maskedStore(p, mask, value); });
            i = count;
        }
    }
    return i;
}

}  // namespace raster
