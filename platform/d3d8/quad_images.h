// The pixels of opaque quadrilaterals that a program draws again and again at whole-pixel
// offsets (a map's tiles as the view scrolls), kept so that drawing one again is a copy of its
// rows instead of a texel lookup per pixel. A quadrilateral moved by whole pixels has exactly the
// same pixels, moved: what is kept is named by everything its pixels depend on, its corners taken
// relative to the whole pixel at the top left of its image.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct QuadImageKey {
    std::uint64_t contents;  // the texels as they are now (RasterTexture::contents)
    std::int32_t textureWidth, textureHeight;
    std::uint8_t magFilter, minFilter, address, cullCounterClockwise;
    // Corners a b c d of the strip a b c, c b d: snapped positions in 1/256 pixel from the
    // image's top left, texture coordinates as their bits, colours.
    std::int32_t x[4], y[4];
    std::uint32_t u[4], v[4], diffuse[4];

    bool operator==(const QuadImageKey&) const = default;
};

struct QuadImageKeyHash {
    std::size_t operator()(const QuadImageKey& key) const;
};

struct QuadImage {
    // The pixels of row y that the quadrilateral covers: begin to end - 1.
    struct Span {
        std::int32_t begin, end;
    };
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // width x height, what lies outside the spans unused
    std::vector<Span> rows;             // one per row; empty where it covers none
    // False for a strip that cannot be drawn as one convex quadrilateral: such strips are drawn
    // triangle by triangle, and remembered so that they are not tried again.
    bool drawn = false;
};

class QuadImages {
public:
    // The most kept, in bytes of pixels, and the largest image kept.
    static constexpr std::size_t kBudgetBytes = std::size_t{8} << 20;
    static constexpr std::size_t kLargestPixels = std::size_t{128} << 10;
    // Batches without a use after which an image may give way.
    static constexpr std::uint64_t kUnusedBatches = 60;

    // The image kept under key (null: none), counted as used by the current batch.
    const QuadImage* find(const QuadImageKey& key);
    // Whether an image of that size fits, after making room among the images unused for
    // kUnusedBatches.
    bool roomFor(int width, int height);
    // Keeps image under key; roomFor has said that it fits.
    const QuadImage* keep(const QuadImageKey& key, QuadImage image);
    // The current batch is drawn: its images may give way from now on.
    void endBatch();
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::unique_ptr<QuadImage> image;  // stays where it is while the map changes
        std::uint64_t lastBatch;
    };
    static std::size_t bytesOf(int width, int height);

    std::unordered_map<QuadImageKey, Entry, QuadImageKeyHash> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t batch_ = 1;
};
