// The pixels of one row of a triangle: texture sampling (point or bilinear, wrapped or clamped),
// texture x diffuse, and the write or the blend into the render target.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pixel_ops.h"
#include "raster_span_avx2.h"
#include "raster_span_sse2.h"
#include "raster_texel_row.h"
#include "rasterizer.h"

namespace raster {

enum class Sample { None, Point, Linear };
enum class Shade { White, Flat, Gouraud };

struct Sampler {
    const std::uint32_t* texels;
    int width;
    int height;
    int shift;  // log2(width)
};

// Texel coordinates are 32.32 fixed point: every pixel's coordinate is the row's start plus a
// whole number of steps, exact in integers, so nothing drifts along a span.
struct SpanCoords {
    std::uint64_t s, t;      // texel coordinates, 32.32
    std::int32_t colour[4];  // a, r, g, b, 8.16
};

// The texel that a coordinate falls in (before addressing), and its fraction's top 8 bits.
inline int texelOf(std::uint64_t coordinate) {
    return static_cast<int>(static_cast<std::int64_t>(coordinate) >> 32);
}

inline std::uint32_t fractionOf(std::uint64_t coordinate) {
    return static_cast<std::uint32_t>(coordinate >> 24) & 0xFF;
}

constexpr std::uint64_t kOneTexel = std::uint64_t{1} << 32;

template <TextureAddress A>
inline int addressTexel(int i, int size) {
    if constexpr (A == TextureAddress::Wrap) {
        return i & (size - 1);
    } else {
        return std::clamp(i, 0, size - 1);
    }
}

template <TextureAddress A>
inline std::uint32_t pointSample(const Sampler& tex, std::uint64_t s, std::uint64_t t) {
    return tex.texels[(addressTexel<A>(texelOf(t), tex.height) << tex.shift) +
                      addressTexel<A>(texelOf(s), tex.width)];
}

// Bilinear sampling: the four texels around (s, t) weighted by the fractions' top 8 bits,
// each column blended vertically first.
template <TextureAddress A>
inline std::uint32_t bilinear(const Sampler& tex, std::uint64_t s, std::uint64_t t) {
    const int x = texelOf(s);
    const int y = texelOf(t);
    const int x0 = addressTexel<A>(x, tex.width);
    const int x1 = addressTexel<A>(x + 1, tex.width);
    const std::uint32_t* row0 = tex.texels + (addressTexel<A>(y, tex.height) << tex.shift);
    const std::uint32_t* row1 = tex.texels + (addressTexel<A>(y + 1, tex.height) << tex.shift);
    const std::uint32_t fu = fractionOf(s);
    const std::uint32_t fv = fractionOf(t);
    return pixel::lerp(pixel::lerp(row0[x0], row1[x0], fv), pixel::lerp(row0[x1], row1[x1], fv),
                       fu);
}

inline std::uint32_t packColour(const std::int32_t c[4]) {
    std::uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        packed = packed << 8 | static_cast<std::uint32_t>(std::clamp(c[i] >> 16, 0, 255));
    }
    return packed;
}

// Texture x diffuse, then the write or the blend.
template <Sample S, Shade C, bool Blend>
inline void shadeAndStore(std::uint32_t* pixel, std::uint32_t colour, std::uint32_t diffuse) {
    if constexpr (C != Shade::White) {
        colour = S == Sample::None ? diffuse : pixel::modulate(colour, diffuse);
    }
    if constexpr (Blend) {
        *pixel = pixel::blend(colour, *pixel);
    } else {
        *pixel = colour;
    }
}

// One row of pixels. The sampler and the steps are copied first: the pixel stores could
// otherwise alias them and force reloads every pixel.
template <Sample S, TextureAddress A, Shade C, bool Blend>
inline void drawSpan(std::uint32_t* dst, int count, SpanCoords at, const SpanCoords& steps,
                     const Sampler& sampler, std::uint32_t flat) {
    const Sampler tex = sampler;
    const SpanCoords step = steps;
    int i = 0;
    if constexpr (S == Sample::Point && A == TextureAddress::Wrap && C == Shade::White && !Blend) {
        if (avx2::available()) {
            i = avx2::drawPointWrapped(dst, count, at.s, at.t, step.s, step.t, tex.texels,
                                       tex.width, tex.height, tex.shift);
            at.s += step.s * static_cast<std::uint64_t>(i);
            at.t += step.t * static_cast<std::uint64_t>(i);
        }
    }
    if constexpr (S == Sample::Linear && A == TextureAddress::Clamp && C != Shade::Gouraud) {
        // Along one pair of texel rows, clamped: the texels are gathered eight pixels at a time.
        if (step.t == 0 && avx2::available()) {
            const int y = texelOf(at.t);
            i = avx2::drawGatheredLinear(
                C == Shade::Flat, Blend, dst, count, at.s, step.s,
                tex.texels + (addressTexel<A>(y, tex.height) << tex.shift),
                tex.texels + (addressTexel<A>(y + 1, tex.height) << tex.shift), tex.width,
                fractionOf(at.t), flat);
            at.s += step.s * static_cast<std::uint64_t>(i);
        }
    }
    for (; i < count; ++i) {
        std::uint32_t colour = 0xFFFFFFFFu;
        if constexpr (S == Sample::Point) {
            colour = pointSample<A>(tex, at.s, at.t);
        } else if constexpr (S == Sample::Linear) {
            colour = bilinear<A>(tex, at.s, at.t);
        }
        at.s += step.s;
        at.t += step.t;
        std::uint32_t diffuse = flat;
        if constexpr (C == Shade::Gouraud) {
            diffuse = packColour(at.colour);
            for (int k = 0; k < 4; ++k) at.colour[k] += step.colour[k];
        }
        shadeAndStore<S, C, Blend>(dst + i, colour, diffuse);
    }
}

// Bilinear sampling at one texel per pixel along a texel row (a sprite at scale 1 placed between
// pixels): the fractions are the same for the whole span, so each texel column is blended
// vertically once and shared by the two pixels that read it. Gives the same pixels as drawSpan.
template <TextureAddress A, Shade C, bool Blend>
inline void drawLinearSpan(std::uint32_t* dst, int count, SpanCoords at, const SpanCoords& step,
                           const Sampler& tex, std::uint32_t flat) {
    if (C == Shade::Gouraud || step.s != kOneTexel || step.t != 0) {
        drawSpan<Sample::Linear, A, C, Blend>(dst, count, at, step, tex, flat);
        return;
    }
    const int x0 = texelOf(at.s);
    const int y0 = texelOf(at.t);
    const std::uint32_t* row0 = tex.texels + (addressTexel<A>(y0, tex.height) << tex.shift);
    const std::uint32_t* row1 = tex.texels + (addressTexel<A>(y0 + 1, tex.height) << tex.shift);
    const std::uint32_t fu = fractionOf(at.s);
    const std::uint32_t fv = fractionOf(at.t);
    // Pixel i reads texel columns x0 + i and x0 + i + 1.
    auto column = [&](int i) {
        const int x = addressTexel<A>(x0 + i, tex.width);
        return pixel::lerp(row0[x], row1[x], fv);
    };
    auto drawPixels = [&](int begin, int end) {
        if (begin >= end) return;
        std::uint32_t left = column(begin);
        for (int i = begin; i < end; ++i) {
            const std::uint32_t right = column(i + 1);
            shadeAndStore<Sample::Linear, C, Blend>(dst + i, pixel::lerp(left, right, fu), flat);
            left = right;
        }
    };
    // The pixels whose columns need no addressing go eight or four at a time where the processor
    // can.
    const int first = std::clamp(-x0, 0, count);
    int done = first;
#if defined(__SSE2__)
    if constexpr (C != Shade::Gouraud) {
        const int last = std::clamp(tex.width - 1 - x0, first, count);
        if (avx2::available()) {
            done += avx2::drawTexelRowLinear(C == Shade::Flat, Blend, dst + done, last - done,
                                             row0 + x0 + done, row1 + x0 + done, fu, fv, flat);
        }
        done += drawTexelRowLinear<Sse2, C == Shade::Flat, Blend>(
            dst + done, last - done, row0 + x0 + done, row1 + x0 + done, fu, fv, flat);
    }
#endif
    drawPixels(0, first);
    drawPixels(done, count);
}

}  // namespace raster
