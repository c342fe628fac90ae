/*
 * Checks D3DXCreateTextureFromFileA against the image decoder. Each test file is written into a
 * scratch folder from ImageMagick arguments, then both decoded directly and loaded as a texture.
 * The texture's level 0 is read back through a lock, so sizes and pixels can be compared. Every
 * loaded texture goes into the fixture's textures_, so DeviceFixture::TearDown releases them after
 * each test. A second test feeds missing, truncated and junk files and null arguments, and checks
 * both the failing result and the single line written to standard error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device_fixture.h"
#include "imagemagick.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/image_decoder.h"

namespace {

using imaging::DecodedImage;
using imaging::test::ScratchFolder;

class TextureFromFile : public d3d8test::DeviceFixture {
protected:
    // Loads the file; answers the texture's level 0 as an image (empty when the load failed).
    DecodedImage load(const std::filesystem::path& path) {
        IDirect3DTexture8* texture = nullptr;
        // An empty image on failure makes the caller's size ASSERTs fail instead of reading a null
        // texture.
        if (FAILED(D3DXCreateTextureFromFileA(device_, path.c_str(), &texture))) return {};
        // Registered before any check below, so TearDown releases it even when an EXPECT fails.
        textures_.push_back(texture);
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(texture->GetLevelDesc(0, &desc), S_OK);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        DecodedImage image{desc.Width, desc.Height,
                           std::vector<std::uint32_t>(std::size_t{desc.Width} * desc.Height)};
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
        for (std::uint32_t y = 0; y < desc.Height; ++y) {
            // Rows are copied one at a time because Pitch can exceed Width * 4; only the first
            // Width * 4 bytes of each locked row are pixels.
            std::memcpy(&image.argb[std::size_t{y} * desc.Width],
                        static_cast<const char*>(locked.pBits) + std::size_t{y} * locked.Pitch,
                        std::size_t{desc.Width} * 4);
        }
        texture->UnlockRect(0);
        return image;
    }

    ScratchFolder scratch;
};

struct SizeCase {
    const char* arguments;
    const char* file;
    std::uint32_t width, height;  // of the texture
};

// The file type comes from the content: "mislabelled.dds" holds a PNG.
TEST_F(TextureFromFile, SidesRoundUpToPowersOfTwoWithTheImageStretched) {
    // The expected sizes are the source sides rounded up to powers of two: 37x21 gives 64x32,
    // 100x5 gives 128x8 and 3x7 gives 4x8, while 64x64 and 1x1 stay as they are. A prefix such as
    // "png:" picks the written format while the name keeps its own extension.
    const SizeCase cases[] = {
        {"-size 37x21 -seed 2 plasma:fractal", "png32:a.png", 64, 32},
        {"-size 100x5 -seed 3 plasma:fractal", "a.jpg", 128, 8},
        {"-size 3x7 -seed 4 plasma:fractal -define dds:compression=none", "a.dds", 4, 8},
        {"-size 64x64 -seed 5 plasma:fractal", "bmp3:a.bmp", 64, 64},
        {"-size 1x1 xc:red", "png:mislabelled.dds", 1, 1},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = scratch.make(c.arguments, c.file);
        const DecodedImage source = imaging::decodeImageFile(path);
        const DecodedImage texture = load(path);
        ASSERT_EQ(texture.width, c.width);
        ASSERT_EQ(texture.height, c.height);
        // Only an unstretched texture (the 64x64 and 1x1 cases) can be compared pixel for pixel; a
        // stretched one is resampled.
        if (source.width == c.width && source.height == c.height) {
            EXPECT_EQ(texture.argb, source.argb);
        }
        // Stretching keeps the corners, whatever the scale.
        const auto corner = [](const DecodedImage& image, std::uint32_t x, std::uint32_t y) {
            // Picks index 0 or the last along each axis; for a 37x21 source, corner (1, 1) is
            // argb[20 * 37 + 36] = argb[776].
            return image.argb[std::size_t{y ? image.height - 1 : 0} * image.width +
                              (x ? image.width - 1 : 0)];
        };
        for (std::uint32_t x : {0, 1}) {
            for (std::uint32_t y : {0, 1}) {
                EXPECT_EQ(corner(texture, x, y), corner(source, x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(TextureFromFile, UnreadableFilesFail) {
    const auto good = scratch.make("-size 16x16 xc:blue", "png:good.png");
    std::vector<std::uint8_t> bytes = imaging::test::readBytes(good);
    // Cutting a valid PNG in half gives the "truncated file" case.
    bytes.resize(bytes.size() / 2);
    imaging::test::writeBytes(scratch.file("short.png"), bytes);
    // The file starts as a BMP would but ends after three bytes, too short for a header.
    imaging::test::writeBytes(scratch.file("text.bmp"), {'B', 'M', 'x'});

    // Each failure is also written to standard error, with the file and the decoder's reason.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"missing.png", "cannot open"},
                 {"short.png", "PNG image: truncated file"},
                 {"text.bmp", "BMP image: truncated file"}};
    for (const auto& c : cases) {
        const std::string path = scratch.file(c.name).string();
        IDirect3DTexture8* texture = nullptr;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(device_, path.c_str(), &texture))) << c.name;
        // The whole captured output must be exactly this one line, so any extra message also fails
        // the test.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "D3DXCreateTextureFromFileA: \"" + path + "\": " + c.reason + "\n");
        EXPECT_EQ(texture, nullptr) << c.name;
    }
    IDirect3DTexture8* texture = nullptr;
    // A null device, a null path and a null out pointer are each refused; texture stays null
    // because both calls that could set it fail.
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(nullptr, good.c_str(), &texture)));
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(device_, nullptr, &texture)));
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(device_, good.c_str(), nullptr)));
    EXPECT_EQ(texture, nullptr);
}

}  // namespace
