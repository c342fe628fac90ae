/*
 * Resamples an image separably with a triangle filter. filterTaps lists, for each target position
 * on one axis, the source indices and their normalised weights. stretchImage applies the
 * horizontal taps to every source row into a float buffer, then the vertical taps down each column
 * of that buffer, and rounds to 8 bits only at the end. stretchToPowersOfTwo chooses power-of-two
 * sides and calls stretchImage only when a side changes.
 */
#include "image_stretch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace imaging {

namespace {

// index is already clamped into the source; the weights of one target position sum to 1.
struct Tap {
    std::uint32_t index;
    float weight;
};

// For each target position along one axis, the source positions it takes and their weights.
std::vector<std::vector<Tap>> filterTaps(std::uint32_t sourceSize, std::uint32_t targetSize) {
    // scale is source pixels per target pixel. support is the triangle's half-width: 1 when
    // growing, which gives bilinear interpolation, and scale when shrinking, so that every covered
    // source pixel counts.
    const float scale = static_cast<float>(sourceSize) / static_cast<float>(targetSize);
    const float support = std::max(1.0f, scale);
    std::vector<std::vector<Tap>> taps(targetSize);
    for (std::uint32_t i = 0; i < targetSize; ++i) {
        const float centre = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        // first and last bound the positions strictly inside centre ± support. Example: shrinking
        // 4 to 2 gives scale 2 and support 2. For i = 0, centre is 0.5, so first is floor(-1.5) +
        // 1 = -1 and last is ceil(2.5) - 1 = 2.
        const auto first = static_cast<std::int64_t>(std::floor(centre - support)) + 1;
        const auto last = static_cast<std::int64_t>(std::ceil(centre + support)) - 1;
        float total = 0;
        for (std::int64_t s = first; s <= last; ++s) {
            const float weight = 1.0f - std::abs(static_cast<float>(s) - centre) / support;
            // Positions at or beyond the support have no weight and are dropped.
            if (weight <= 0) continue;
            // Positions outside the source repeat the edge pixel, so weight piles onto the edge
            // rather than being lost.
            const auto clamped = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(s, 0, std::int64_t{sourceSize} - 1));
            taps[i].push_back({clamped, weight});
            total += weight;
        }
        // In the example the weights 0.25, 0.75, 0.75, 0.25 sum to 2 and become 0.125, 0.375,
        // 0.375, 0.125, so a flat area keeps its value.
        for (Tap& tap : taps[i]) tap.weight /= total;
    }
    return taps;
}

using Pixel = std::array<float, 4>;  // a, r, g, b

Pixel unpack(std::uint32_t argb) {
    return {static_cast<float>(argb >> 24), static_cast<float>((argb >> 16) & 0xFF),
            static_cast<float>((argb >> 8) & 0xFF), static_cast<float>(argb & 0xFF)};
}

// The channels are shifted in the order a, r, g, b, so alpha ends in the top byte. lround then
// clamp keeps float sums inside 0..255.
std::uint32_t pack(const Pixel& pixel) {
    std::uint32_t argb = 0;
    for (float channel : pixel) {
        argb = argb << 8 | static_cast<std::uint32_t>(std::clamp(std::lround(channel), 0L, 255L));
    }
    return argb;
}

}  // namespace

DecodedImage stretchImage(const DecodedImage& source, std::uint32_t width, std::uint32_t height) {
    // At equal size a copy is returned without filtering.
    if (source.width == width && source.height == height) {
        return source;
    }
    const auto across = filterTaps(source.width, width);
    const auto down = filterTaps(source.height, height);

    // Rows first: every source row resampled to the new width.
    std::vector<Pixel> rows(std::size_t{width} * source.height);
    // The intermediate buffer holds width x source.height float pixels. Unrounded values carry
    // into the second pass.
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const std::uint32_t* in = source.argb.data() + std::size_t{y} * source.width;
        for (std::uint32_t x = 0; x < width; ++x) {
            Pixel sum{};
            for (const Tap& tap : across[x]) {
                const Pixel p = unpack(in[tap.index]);
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
            }
            rows[std::size_t{y} * width + x] = sum;
        }
    }
    DecodedImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            Pixel sum{};
            for (const Tap& tap : down[y]) {
                // This reads column x of the row-resampled buffer at the tap's source row.
                const Pixel& p = rows[std::size_t{tap.index} * width + x];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
            }
            image.argb[std::size_t{y} * width + x] = pack(sum);
        }
    }
    return image;
}

DecodedImage stretchToPowersOfTwo(DecodedImage image, std::uint32_t maxSide) {
    const auto side = [maxSide](std::uint32_t imageSide) {
        std::uint32_t power = 1;
        while (power < imageSide && power < maxSide) power *= 2;
        return power;
    };
    const std::uint32_t width = side(image.width), height = side(image.height);
    // The image is handed back unchanged when both sides already fit.
    if (width == image.width && height == image.height) return image;
    return stretchImage(image, width, height);
}

}  // namespace imaging
