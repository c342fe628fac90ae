/*
 * Checks stretchImage and stretchToPowersOfTwo against hand-worked pixels. Each StretchCase gives
 * a source image, a target size and the expected A8R8G8B8 pixels, and one parameterised test runs
 * every case. A second test checks only the sizes that stretchToPowersOfTwo picks, using a
 * one-colour source so that every output pixel must keep that colour.
 */
#include "platform/d3d8/image_stretch.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

// One named stretch: the source, the target width and height, and the target's pixels in row
// order.
struct StretchCase {
    const char* name;
    DecodedImage source;
    std::uint32_t width, height;
    std::vector<std::uint32_t> expected;
};

// Every channel, alpha included, is filtered on its own; the edges are clamped, so the outer
// pixels keep the source's edge values.
const StretchCase kCases[] = {
    {"SameSizeIsACopy", {2, 1, {0x12345678, 0x9ABCDEF0}}, 2, 1, {0x12345678, 0x9ABCDEF0}},
    {"OnePixelFillsTheTarget",
     {1, 1, {0x80402010}},
     2,
     2,
     {0x80402010, 0x80402010, 0x80402010, 0x80402010}},
    {"WideningInterpolates",
     {2, 1, {0x00000000, 0xFF804020}},
     4,
     1,
     {0x00000000, 0x40201008, 0xBF603018, 0xFF804020}},
    {"HeighteningInterpolates",
     {1, 2, {0xFF000000, 0xFFFFFFFF}},
     1,
     4,
     {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}},
    {"NarrowingAverages",
     {4, 1, {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
     2,
     1,
     {0xFF202020, 0xFFDFDFDF}},
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, FiltersEachChannel) {
    const StretchCase& c = GetParam();
    const DecodedImage image = stretchImage(c.source, c.width, c.height);
    // ASSERT stops the test on a wrong size, so the loop below never reads past the end of a
    // smaller image.
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(image.argb[i], c.expected[i]) << "pixel " << i;
    }
}

// The lambda names each instance after its case, as in
// Cases/Stretch.FiltersEachChannel/NarrowingAverages.
INSTANTIATE_TEST_SUITE_P(Cases, Stretch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each side rounds up to the next power of two and is then capped at maxSide. For example, 37x21
// becomes 64x32, 5000x3 becomes 4096x4, and 3x9 with a cap of 8 becomes 4x8 rather than 4x16.
TEST(StretchToPowersOfTwo, RoundsEachSideUpToAtMostTheLargestSide) {
    const struct {
        std::uint32_t width, height, maxSide;
        std::uint32_t expectedWidth, expectedHeight;
    } cases[] = {
        {1, 1, 4096, 1, 1},       {37, 21, 4096, 64, 32}, {64, 128, 4096, 64, 128},
        {5000, 3, 4096, 4096, 4}, {3, 9, 8, 4, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        DecodedImage source{
            c.width, c.height,
            std::vector<std::uint32_t>(std::size_t{c.width} * c.height, 0xFF336699)};
        const DecodedImage image = stretchToPowersOfTwo(source, c.maxSide);
        EXPECT_EQ(image.width, c.expectedWidth);
        EXPECT_EQ(image.height, c.expectedHeight);
        // Filtering a source of one colour can only give that colour back, so any other pixel
        // means the stretch mixed in something other than the source.
        EXPECT_EQ(image.argb, std::vector<std::uint32_t>(image.argb.size(), 0xFF336699));
        EXPECT_EQ(image.argb.size(), std::size_t{c.expectedWidth} * c.expectedHeight);
    }
}

}  // namespace
}  // namespace imaging
