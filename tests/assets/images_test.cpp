// The images: every frame group, tile and status-panel image in its format, size and place.

#include <gtest/gtest.h>

#include <string>

#include "data_files.h"
#include "assets/data_tree.h"
#include "assets/image.h"
#include "platform/d3d8/image_decoder.h"

using namespace assets_test;

namespace {

// One animation, whose frames files are each width by height pixels.
struct GroupCase {
    const char* pattern;  // "#" stands for the frame number
    int frames, width, height;
};

// A one-frame group uses its pattern as the path. Otherwise the first '#' becomes the index, so
// ("grfx/Bomb/BDL#.dds", 12, 3) gives "grfx/Bomb/BDL3.dds". Index frames names the first file past
// the end.
std::string framePath(const std::string& pattern, int frames, int i) {
    if (frames == 1) return pattern;
    const std::size_t mark = pattern.find('#');
    return pattern.substr(0, mark) + std::to_string(i) + pattern.substr(mark + 1);
}

// Sixteen twelve-frame groups, seven explosion frames, seven single power-ups and five arrow
// frames make the 211 files that the first test counts.
const GroupCase groups[] = {
    {"grfx/BodySuit/DownRight#.dds", 12, 64, 128}, {"grfx/Face/DownRightFace#.dds", 12, 64, 128},
    {"grfx/BodySuit/DownLeft#.dds", 12, 64, 128},  {"grfx/Face/DownLeftFace#.dds", 12, 64, 128},
    {"grfx/BodySuit/UpLeft#.dds", 12, 64, 128},    {"grfx/Face/UpLeftFace#.dds", 12, 64, 128},
    {"grfx/BodySuit/UpRight#.dds", 12, 64, 128},   {"grfx/Face/UpRightFace#.dds", 12, 64, 128},
    {"grfx/Bomb/BDL#.dds", 12, 64, 128},           {"grfx/Bomb/BDR#.dds", 12, 64, 128},
    {"grfx/Bomb/BUR#.dds", 12, 64, 128},           {"grfx/Bomb/BUL#.dds", 12, 64, 128},
    {"grfx/BombFeet/FDL#.dds", 12, 64, 128},       {"grfx/BombFeet/FDR#.dds", 12, 64, 128},
    {"grfx/BombFeet/FUR#.dds", 12, 64, 128},       {"grfx/BombFeet/FUL#.dds", 12, 64, 128},
    {"grfx/Explosion/Exp#.dds", 7, 64, 64},        {"grfx/PowerUps/HP.dds", 1, 64, 64},
    {"grfx/PowerUps/HB.dds", 1, 64, 64},           {"grfx/PowerUps/Bomb.dds", 1, 64, 64},
    {"grfx/PowerUps/Power.dds", 1, 64, 64},        {"grfx/PowerUps/Radius.dds", 1, 64, 64},
    {"grfx/PowerUps/Speed.dds", 1, 64, 64},        {"grfx/PowerUps/Size.dds", 1, 64, 64},
    {"grfx/HomingArrow/Arrow#.dds", 5, 32, 32},
};

// Checks one uncompressed A8R8G8B8 DDS file; returns "" or what is wrong.
std::string checkDds(const std::vector<std::uint8_t>& b, int width, int height) {
    // Fixed offsets of the 128-byte preamble: the "DDS " tag, a header size of 124, then height at
    // 12 before width at 16.
    if (b.size() < 128 || tagAt(b, 0) != "DDS " || u32At(b, 4) != 124) return "no DDS header";
    if (u32At(b, 12) != static_cast<std::uint32_t>(height) || u32At(b, 16) != static_cast<std::uint32_t>(width))
        return "wrong size";
    const std::uint32_t pixelFlags = u32At(b, 80);
    // Both flag bits must be set, the word at 84 must be zero, and each pixel must take 32 bits.
    if ((pixelFlags & 0x41) != 0x41 || u32At(b, 84) != 0 || u32At(b, 88) != 32) return "not 32-bit RGB with alpha";
    if (u32At(b, 92) != 0x00FF0000 || u32At(b, 96) != 0x0000FF00 || u32At(b, 100) != 0x000000FF || u32At(b, 104) != 0xFF000000)
        return "not A8R8G8B8";
    // Exactly the pixels follow the header: a 64 by 128 frame must be 128 + 32768 bytes long.
    if (b.size() != 128 + static_cast<std::size_t>(width) * height * 4) return "wrong pixel data length";
    bool anyOpaque = false;
    // With these masks each pixel is stored as the bytes B, G, R, A, so p + 3 is its alpha.
    for (std::size_t p = 128; p < b.size(); p += 4) {
        if (b[p + 3] != 0) anyOpaque = true;
        // Transparent pixels carry a neighbour's colour; none of the art's colours is pure black.
        else if (b[p] == 0 && b[p + 1] == 0 && b[p + 2] == 0)
            return "a transparent pixel without colour";
    }
    // A frame whose pixels are all transparent also fails.
    return anyOpaque ? "" : "nothing drawn";
}

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, but 48 & 47 is 32.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST(SpriteFrames, EveryGroupHasAllItsFramesAsPowerOfTwoArgbImages) {
    int files = 0;
    for (const GroupCase& g : groups) {
        // Checks the table itself, before any file is read.
        ASSERT_TRUE(isPowerOfTwo(g.width) && isPowerOfTwo(g.height));
        for (int i = 0; i < g.frames; ++i) {
            const std::string path = framePath(g.pattern, g.frames, i);
            ASSERT_TRUE(fileExists(runPath(path))) << path;
            EXPECT_EQ(checkDds(readBytes(runPath(path)), g.width, g.height), "") << path;
            ++files;
        }
        if (g.frames > 1) {
            // Index frames names one file past the last, and that file must not exist.
            EXPECT_FALSE(fileExists(runPath(framePath(g.pattern, g.frames, g.frames)))) << g.pattern << " has a frame too many";
        }
    }
    EXPECT_EQ(files, 211);
}

TEST(SpriteFrames, TransparentPixelsTakeTheColourOfTheNearestDrawnPixel) {
    // A 4 by 1 strip. Pixel 1 takes red from pixel 0 and pixel 2 takes blue from pixel 3, both
    // keeping alpha 0. The half-opaque end keeps its 128.
    assets::Image image(4, 1);
    image.at(0, 0) = {200, 10, 10, 255};
    image.at(3, 0) = {10, 10, 200, 128};
    image.bleedColourIntoTransparent();
    EXPECT_EQ(image.at(1, 0).r, 200);
    EXPECT_EQ(image.at(1, 0).a, 0);
    EXPECT_EQ(image.at(2, 0).b, 200);
    EXPECT_EQ(image.at(2, 0).a, 0);
    EXPECT_EQ(image.at(3, 0).a, 128);
}

TEST(TileImages, AreNumberedFromZeroAs24BitBitmaps) {
    int n = 0;
    // Counts up from 0 and stops at the first missing number, so a gap ends the count early and
    // the check on n fails.
    for (; fileExists(runPath("grfx/tiles/" + std::to_string(n) + ".bmp")); ++n) {
        const auto b = readBytes(runPath("grfx/tiles/" + std::to_string(n) + ".bmp"));
        SCOPED_TRACE("tile " + std::to_string(n));
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(tagAt(b, 0, 2), "BM");
        // The file-size field must equal the real length.
        EXPECT_EQ(u32At(b, 2), b.size());
        EXPECT_EQ(u32At(b, 10), 54u);
        EXPECT_EQ(u32At(b, 18), 64u);
        EXPECT_EQ(u32At(b, 22), 64u);
        EXPECT_EQ(u16At(b, 28), 24);
        EXPECT_EQ(u32At(b, 30), 0u);
        // A 54-byte header plus 64 × 64 pixels of 3 bytes makes 12342 bytes. There is no row
        // padding, since 192 is a multiple of 4.
        EXPECT_EQ(b.size(), 54u + 64u * 64u * 3u);
    }
    EXPECT_EQ(n, 14);
}

TEST(TileImages, TopImagesHaveOneEvenFrameThatWrapsWithoutSeams) {
    // Only these tile numbers are held to a uniform frame.
    for (int n : {0, 2, 4, 6, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE("tile " + std::to_string(n));
        const imaging::DecodedImage tile = imaging::decodeImageFile(runPath("grfx/tiles/" + std::to_string(n) + ".bmp"));
        ASSERT_EQ(tile.width, 64u);
        const std::uint32_t frame = tile.argb[0];
        int uneven = 0;
        for (std::uint32_t i = 0; i < 64; ++i)
            for (std::uint32_t p : {i, 63 * 64 + i, i * 64, i * 64 + 63}) uneven += tile.argb[p] != frame;
        EXPECT_EQ(uneven, 0);
    }
}

TEST(PanelImages, AreExactlyZeroToSixteen) {
    // Seventeen files numbered 0 through 16, and none numbered 17.
    for (int n = 0; n <= 16; ++n) EXPECT_TRUE(fileExists(runPath("grfx/HUD/" + std::to_string(n) + ".png"))) << n;
    EXPECT_FALSE(fileExists(runPath("grfx/HUD/17.png")));
}

TEST(AllImages, DecodeWithTheGamesLoaderToThePixelsDrawn) {
    // Decodes each file with the game's loader and compares it pixel by pixel with the image the
    // generator holds for it.
    for (const assets::ImageGroup& group : assets::makeImageGroups())
        for (const assets::ImageFile& file : group.files) {
            SCOPED_TRACE(file.path);
            const imaging::DecodedImage decoded = imaging::decodeImageFile(runPath(file.path));
            ASSERT_EQ(decoded.width, static_cast<std::uint32_t>(file.image.width()));
            ASSERT_EQ(decoded.height, static_cast<std::uint32_t>(file.image.height()));
            int wrong = 0;
            for (int y = 0; y < file.image.height(); ++y)
                for (int x = 0; x < file.image.width(); ++x) {
                    const assets::Rgba8 p = file.image.at(x, y);
                    // Bitmaps have no alpha: the loader makes them opaque.
                    const std::uint32_t alpha = file.format == assets::ImageFormat::bmp ? 255u : p.a;
                    // Packs the expected pixel as 0xAARRGGBB, the layout read back from
                    // decoded.argb.
                    const std::uint32_t expected = alpha << 24 | static_cast<std::uint32_t>(p.r) << 16 |
                                                   static_cast<std::uint32_t>(p.g) << 8 | p.b;
                    // Mismatches are counted rather than asserted one by one, so a bad file
                    // reports once.
                    wrong += decoded.argb[static_cast<std::size_t>(y) * decoded.width + x] != expected;
                }
            EXPECT_EQ(wrong, 0);
        }
}
