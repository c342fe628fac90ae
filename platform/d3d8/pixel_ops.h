// Colour arithmetic on 32-bit pixels 0xAARRGGBB. Two channels at a time where the arithmetic
// allows it: red and blue (and alpha and green) sit 16 bits apart, so one multiplication works on
// both without carries between them.
#pragma once

#include <cstdint>

namespace pixel {

constexpr std::uint32_t kLowPair = 0x00FF00FFu;

// round(a * b / 255) for a, b in 0..255.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

// The same rounding on both 16-bit lanes of a pair of products (each at most 255 * 255).
inline std::uint32_t divide255Pairs(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLowPair)) >> 8) & kLowPair;
}

// c0 + (c1 - c0) * f / 256 per channel, f in 0..256.
inline std::uint32_t lerp(std::uint32_t c0, std::uint32_t c1, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((c0 & kLowPair) * g + (c1 & kLowPair) * f) >> 8) & kLowPair;
    const std::uint32_t ag = (((c0 >> 8) & kLowPair) * g + ((c1 >> 8) & kLowPair) * f) & ~kLowPair;
    return rb | ag;
}

// Texture x diffuse, channel by channel.
inline std::uint32_t modulate(std::uint32_t texel, std::uint32_t diffuse) {
    return mul255(texel >> 24, diffuse >> 24) << 24 |
           mul255((texel >> 16) & 0xFF, (diffuse >> 16) & 0xFF) << 16 |
           mul255((texel >> 8) & 0xFF, (diffuse >> 8) & 0xFF) << 8 |
           mul255(texel & 0xFF, diffuse & 0xFF);
}

// Source-alpha blending: src * a + dst * (1 - a) on all four channels, a = the source alpha.
inline std::uint32_t blend(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    const std::uint32_t ia = 255 - a;
    const std::uint32_t rb = divide255Pairs((src & kLowPair) * a + (dst & kLowPair) * ia);
    const std::uint32_t ag =
        divide255Pairs(((src >> 8) & kLowPair) * a + ((dst >> 8) & kLowPair) * ia);
    return rb | ag << 8;
}

}  // namespace pixel
