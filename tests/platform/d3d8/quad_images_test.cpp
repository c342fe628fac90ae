// Opaque strips drawn again and again at whole-pixel offsets are drawn from kept images: every
// pixel as when each triangle is drawn on its own, the first time and the times after, wherever
// the strip is clipped, and with the texels of the moment once they change. The store keeps what
// is in use and lets go of what has not been used for a while.
#include "platform/d3d8/quad_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d8/rasterizer.h"

namespace {

constexpr int kWide = 1200, kHigh = 90;
constexpr std::uint32_t kBlack = 0xFF000000u;

struct Strip {
    TextureFilter filter;
    TextureAddress address;
    std::uint32_t colour;
    RasterVertex a, b, c, d;
};

// Shapes as a map draws them, and one whose mapping bends at the shared edge (drawn triangle by
// triangle), with coordinates off the pixel and texel grids.
std::vector<Strip> shapes() {
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kTint = 0xFFC08040u;
    return {
        {TextureFilter::Point,
         TextureAddress::Wrap,
         kWhite,
         {0.3f, 16.6f, 0.07f, 1.13f, kWhite},
         {32.3f, 0.6f, 0.07f, 0.13f, kWhite},
         {32.3f, 32.6f, 1.07f, 1.13f, kWhite},
         {64.3f, 16.6f, 1.07f, 0.13f, kWhite}},
        {TextureFilter::Point,
         TextureAddress::Wrap,
         kWhite,
         {0, 40, 0, 1, kWhite},
         {0, 19.5f, 0, 0.3f, kWhite},
         {32, 56, 1.5f, 1, kWhite},
         {32, 35.5f, 1.5f, 0.3f, kWhite}},
        {TextureFilter::Linear,
         TextureAddress::Clamp,
         kTint,
         {5.7f, 2.2f, -0.1f, 0.05f, kTint},
         {41.1f, 2.2f, 1.2f, 0.05f, kTint},
         {5.7f, 29.9f, -0.1f, 0.95f, kTint},
         {41.1f, 29.9f, 1.2f, 0.95f, kTint}},
        {TextureFilter::Point,
         TextureAddress::Wrap,
         kWhite,
         {5, 22, 0, 1, kWhite},
         {30, 10, 0, 0, kWhite},
         {20, 30, 1, 1, kWhite},
         {47, 26, 1.5f, 0, kWhite}},
    };
}

RasterVertex moved(RasterVertex v, int dx, int dy) {
    v.x += float(dx);
    v.y += float(dy);
    return v;
}

class Frame {
public:
    explicit Frame(std::uint64_t contents) : texels_(16 * 16) { setTexels(contents, 0x0A0B0Cu); }

    void setTexels(std::uint64_t contents, std::uint32_t step) {
        for (std::size_t i = 0; i < texels_.size(); ++i) {
            texels_[i] = 0xFF000000u | ((std::uint32_t(i * 2654435761u) >> 8) ^ std::uint32_t(step * i));
        }
        contents_ = contents;
    }

    // Every shape at every offset, in the batch (drawn in bands) and triangle by triangle.
    void draw(TriangleBatch& batch) {
        expected_.assign(kWide * kHigh, kBlack);
        actual_.assign(kWide * kHigh, kBlack);
        const RasterTarget one{expected_.data(), kWide, kWide, kHigh};
        const RasterTarget batched{actual_.data(), kWide, kWide, kHigh};
        // Beyond the clip on every side, overlapping, and far from the origin.
        const int offsets[][2] = {{10, 10},   {30, 20},  {-20, 30},  {400, -15},
                                  {1150, 50}, {600, 70}, {1000, 40}, {1010, 45}};
        const RasterRect clip{2, 3, kWide - 5, kHigh - 2};
        batch.clear();
        for (const auto& offset : offsets) {
            for (const Strip& s : shapes()) {
                RasterState state;
                state.texture = RasterTexture{texels_.data(), 16, 16, nullptr, contents_};
                state.magFilter = state.minFilter = s.filter;
                state.address = s.address;
                const RasterVertex a = moved(s.a, offset[0], offset[1]);
                const RasterVertex b = moved(s.b, offset[0], offset[1]);
                const RasterVertex c = moved(s.c, offset[0], offset[1]);
                const RasterVertex d = moved(s.d, offset[0], offset[1]);
                rasterizeTriangle(one, clip, state, a, b, c);
                rasterizeTriangle(one, clip, state, c, b, d);
                batch.add(batched, clip, state, a, b, c);
                batch.add(batched, clip, state, c, b, d);
            }
        }
        batch.prepare(0, batch.size());
        for (int top : {60, 0, 30}) batch.draw(top, top + 30);
    }

    std::size_t differing() const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < expected_.size(); ++i) count += expected_[i] != actual_[i];
        return count;
    }
    std::size_t drawn() const {
        std::size_t count = 0;
        for (std::uint32_t pixel : actual_) count += pixel != kBlack;
        return count;
    }

private:
    std::vector<std::uint32_t> texels_;
    std::uint64_t contents_ = 0;
    std::vector<std::uint32_t> expected_, actual_;
};

TEST(QuadImages, RepeatedStripsGiveThePixelsOfTheirTrianglesEveryTime) {
    Frame frame(7);
    TriangleBatch batch;
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time == 0 ? "images drawn" : "images kept");
        frame.draw(batch);
        EXPECT_EQ(frame.differing(), 0u);
        EXPECT_GT(frame.drawn(), 8000u);
    }
    // The same texels under a new name, changed: the new ones show.
    frame.setTexels(8, 0x102030u);
    frame.draw(batch);
    EXPECT_EQ(frame.differing(), 0u);
}

QuadImageKey keyFor(int i) {
    QuadImageKey key{};
    key.contents = 1;
    key.x[0] = i;
    return key;
}

QuadImage imageOf(int width, int height) {
    QuadImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * std::size_t(height), 0);
    image.rows.assign(std::size_t(height), QuadImage::Span{0, width});
    image.drawn = true;
    return image;
}

// Images of 256 x 256 pixels: 32 fill the budget, less what is kept beside the pixels.
TEST(QuadImages, KeepsWhatIsInUseAndLetsGoOfWhatHasNotBeenUsedForAWhile) {
    QuadImages images;
    int kept = 0;
    while (images.roomFor(256, 256)) {
        ASSERT_EQ(images.find(keyFor(kept)), nullptr);
        ASSERT_NE(images.keep(keyFor(kept), imageOf(256, 256)), nullptr);
        ++kept;
    }
    EXPECT_EQ(kept, 31);
    EXPECT_LE(images.bytes(), QuadImages::kBudgetBytes);

    // Image 0 is drawn in every batch, the rest not; none gives way before its time.
    for (std::uint64_t batch = 0; batch < QuadImages::kUnusedBatches; ++batch) {
        images.endBatch();
        ASSERT_NE(images.find(keyFor(0)), nullptr);
        ASSERT_FALSE(images.roomFor(256, 256)) << "batch " << batch;
    }
    images.endBatch();
    ASSERT_NE(images.find(keyFor(0)), nullptr);
    EXPECT_TRUE(images.roomFor(256, 256));
    EXPECT_NE(images.find(keyFor(0)), nullptr);
    for (int i = 1; i < kept; ++i) EXPECT_EQ(images.find(keyFor(i)), nullptr) << "image " << i;
    EXPECT_LE(images.bytes(), 256u * 256u * 4u + 256u * 8u + sizeof(QuadImage));
}

}  // namespace
