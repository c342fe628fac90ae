#include "platform/d3d8/image_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "imagemagick.h"
#include "tests/support/image_bombs.h"

namespace imaging {
namespace {

using test::readBytes;
using test::sameImage;
using test::ScratchFolder;
using test::storedDecode;
using test::storedFile;
using test::writeBytes;

struct FileCase {
    const char* file;  // in the test data's "images" folder, made by its make.py
    // Per channel: ImageMagick truncates where we round when it narrows 16-bit PNG channels,
    // and it widens 5- and 6-bit channels differently; DXT and JPEG decoders differ in rounding.
    int tolerance;
};

// Every file is compared with ImageMagick's decoding of the same file, kept beside it.
const FileCase kFileCases[] = {
    {"DdsUncompressedRgb.dds", 0},
    {"DdsUncompressedArgb.dds", 0},
    {"DdsDxt1OddSize.dds", 1},
    {"DdsDxt5.dds", 1},
    {"Bmp24.bmp", 0},
    {"Bmp32.bmp", 0},
    {"Bmp8Palette.bmp", 0},
    {"Bmp4Palette.bmp", 0},
    {"Bmp1Palette.bmp", 0},
    {"BmpCoreHeader.bmp", 0},
    {"BmpBitfieldsArgb32.bmp", 0},
    {"BmpBitfieldsRgb565.bmp", 1},
    {"PngRgb.png", 0},
    {"PngRgba16.png", 1},
    {"PngPalette.png", 0},
    {"PngPaletteTransparency.png", 0},
    {"PngGrey.png", 0},
    {"PngGrey2Bit.png", 0},
    {"PngGreyAlpha16.png", 1},
    {"PngInterlaced.png", 0},
    {"JpegColour.jpg", 1},
    {"JpegGrey.jpg", 1},
    {"JpegProgressive.jpg", 1},
};

TEST(DecodeFile, MatchesImageMagick) {
    for (const FileCase& c : kFileCases) {
        EXPECT_TRUE(sameImage(decodeImageFile(storedFile(c.file)), storedDecode(c.file),
                              c.tolerance))
            << c.file;
    }
}

TEST(DecodeBmp, TopDownRowsReadLikeBottomUp) {
    // The flipped image's rows, stored bottom-up, are the upright image's rows top-down.
    std::vector<std::uint8_t> topDown = readBytes(storedFile("BmpFlipped.bmp"));
    const std::int32_t height = -21;
    std::memcpy(&topDown[22], &height, 4);
    EXPECT_TRUE(sameImage(decodeImage(topDown), storedDecode("Bmp24.bmp"), 0));
}

// A palette shorter than the indices reach: the indices beyond it read as opaque black instead
// of reading past the palette.
TEST(DecodeBmp, IndicesBeyondAShortPaletteAreBlack) {
    std::vector<std::uint8_t> bytes = readBytes(storedFile("Bmp8Palette.bmp"));
    ASSERT_EQ(bytes[28], 8);  // bits per pixel
    bytes[46] = 2;            // colours used
    bytes[47] = bytes[48] = bytes[49] = 0;
    const auto entry = [&](int i) {
        const std::uint8_t* p = &bytes[54 + 4 * i];
        return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    };
    const DecodedImage image = decodeImage(bytes);
    for (const std::uint32_t pixel : image.argb) {
        ASSERT_TRUE(pixel == entry(0) || pixel == entry(1) || pixel == 0xFF000000u) << pixel;
    }
    EXPECT_NE(std::count(image.argb.begin(), image.argb.end(), 0xFF000000u), 0);
}

// ---- Hand-made DDS files for formats that ImageMagick does not write -----------------------

void put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct DdsFormat {
    std::uint32_t flags, fourCc, bitCount, red, green, blue, alpha;
};

std::vector<std::uint8_t> ddsFile(std::uint32_t width, std::uint32_t height, DdsFormat format,
                                  const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes(128);
    std::memcpy(bytes.data(), "DDS ", 4);
    put32(bytes, 4, 124);
    put32(bytes, 8, 0x1007);
    put32(bytes, 12, height);
    put32(bytes, 16, width);
    put32(bytes, 76, 32);
    put32(bytes, 80, format.flags);
    put32(bytes, 84, format.fourCc);
    put32(bytes, 88, format.bitCount);
    put32(bytes, 92, format.red);
    put32(bytes, 96, format.green);
    put32(bytes, 100, format.blue);
    put32(bytes, 104, format.alpha);
    put32(bytes, 108, 0x1000);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

constexpr std::uint32_t kRgb = 0x40, kRgbAlpha = 0x41, kFourCc = 0x4;
constexpr std::uint32_t kDxt3 = 0x33545844;

struct DdsCase {
    const char* name;
    DdsFormat format;
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> expected;  // a 2x1 image, or for DXT3 the first row of a 4x4 block
};

const DdsCase kDdsCases[] = {
    {"R5G6B5",
     {kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0},
     {0x00, 0xF8, 0xEF, 0x07},
     {0xFFFF0000, 0xFF00FF7B}},
    {"A1R5G5B5",
     {kRgbAlpha, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
     {0x1F, 0x80, 0x00, 0x7C},
     {0xFF0000FF, 0x00FF0000}},
    {"A4R4G4B4",
     {kRgbAlpha, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
     {0x21, 0x83, 0xFF, 0x0F},
     {0x88332211, 0x00FFFFFF}},
    {"X8R8G8B8IgnoresUnflaggedAlpha",
     {kRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     {1, 2, 3, 0, 4, 5, 6, 7},
     {0xFF030201, 0xFF060504}},
    // Explicit alpha 0, 1, 2, 3 in the first row; colour0 < colour1 still gives four colours
    // (no transparent black, unlike DXT1), index 3 being 2/3 of the way to white.
    {"Dxt3",
     {kFourCc, kDxt3, 0, 0, 0, 0, 0},
     {0x10, 0x32, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0x00AAAAAA, 0x11AAAAAA, 0x22AAAAAA, 0x33AAAAAA}},
};

class DecodeDdsFixture : public ::testing::TestWithParam<DdsCase> {};

TEST_P(DecodeDdsFixture, DecodesPixels) {
    const DdsCase& c = GetParam();
    const std::uint32_t width = c.expected.size() == 2 ? 2 : 4, height = width == 2 ? 1 : 4;
    const DecodedImage image = decodeImage(ddsFile(width, height, c.format, c.data));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(image.argb[i], c.expected[i]) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, DecodeDdsFixture, ::testing::ValuesIn(kDdsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files that are refused -----------------------------------------------------------------

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value,
                  int size) {
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    }
}

void setDdsWidth(std::vector<std::uint8_t>& bytes, std::uint32_t width) {
    put32(bytes, 16, width);
}
void setBmpWidth(std::vector<std::uint8_t>& bytes, std::uint32_t width) {
    put32(bytes, 18, width);
}
void setPngWidth(std::vector<std::uint8_t>& bytes, std::uint32_t width) {
    // IHDR: type at 12, width at 16, CRC over type and data at 29.
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 29, static_cast<std::uint32_t>(crc32(0, &bytes[12], 17)), 4);
}
void setJpegWidth(std::vector<std::uint8_t>& bytes, std::uint32_t width) {
    // The frame header (marker FFC0 to FFC2): length, precision, height, then width.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] >= 0xC0 && bytes[i + 1] <= 0xC2) {
            putBigEndian(bytes, i + 7, width, 2);
            return;
        }
    }
    ADD_FAILURE() << "no frame header";
}

struct FormatCase {
    const char* name;
    const char* options;  // for ImageMagick's writer
    const char* file;
    // A translucent image in this format, made by the test data's make.py.
    const char* stored;
    void (*setWidth)(std::vector<std::uint8_t>& bytes, std::uint32_t width);
};

const FormatCase kFormats[] = {
    {"Dds", "", "b.dds", "DdsTranslucent.dds", setDdsWidth},
    {"DdsDxt5", "-define dds:compression=dxt5", "b.dds", "DdsDxt5Translucent.dds", setDdsWidth},
    {"Bmp", "", "bmp3:b.bmp", "BmpTranslucent.bmp", setBmpWidth},
    {"Png", "", "png32:b.png", "PngTranslucent.png", setPngWidth},
    {"Jpeg", "", "b.jpg", "JpegTranslucent.jpg", setJpegWidth}};

class RefuseFile : public ::testing::TestWithParam<FormatCase> {
protected:
    // Makes a file of this format from the arguments and answers its bytes.
    std::vector<std::uint8_t> make(const std::string& arguments) {
        return readBytes(scratch.make(arguments + " " + GetParam().options, GetParam().file));
    }

    ScratchFolder scratch;
};

std::string refusal(const std::vector<std::uint8_t>& bytes) {
    try {
        decodeImage(bytes);
    } catch (const ImageDecodeError& error) {
        return error.what();
    }
    return "";
}

TEST_P(RefuseFile, TruncatedOrGarbage) {
    const std::vector<std::uint8_t> whole = readBytes(storedFile(GetParam().stored));
    ASSERT_GT(whole.size(), 200u);
    std::vector<std::uint8_t> garbage(whole.begin(), whole.begin() + 4);
    std::uint32_t seed = 12345;
    while (garbage.size() < 600) {
        seed = seed * 1664525 + 1013904223;
        garbage.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } damages[] = {
        {"header only", {whole.begin(), whole.begin() + 40}},
        {"half", {whole.begin(), whole.begin() + whole.size() / 2}},
        {"last byte missing", {whole.begin(), whole.end() - 1}},
        {"garbage after the signature", garbage},
    };
    for (const auto& damage : damages) {
        EXPECT_NE(refusal(damage.bytes), "") << damage.name;
    }
}

// An image as wide as the limit is read; a header one pixel wider is refused before anything is
// allocated.
TEST_P(RefuseFile, OversizedImage) {
    std::vector<std::uint8_t> bytes = make("-size 4096x1 xc:red");
    EXPECT_EQ(decodeImage(bytes).argb.size(), 4096u);
    GetParam().setWidth(bytes, 4097);
    EXPECT_THAT(refusal(bytes),
                ::testing::HasSubstr("4097x1 image is larger than 4096 pixels on a side"));
}

INSTANTIATE_TEST_SUITE_P(Formats, RefuseFile, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeImageFile, RefusesMissingEmptyAndUnknownFiles) {
    ScratchFolder scratch;
    writeBytes(scratch.file("empty.png"), {});
    writeBytes(scratch.file("text.bmp"), {'h', 'e', 'l', 'l', 'o'});
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"missing.dds", "cannot open"},
                 {"empty.png", "not a DDS, BMP, PNG or JPEG image"},
                 {"text.bmp", "not a DDS, BMP, PNG or JPEG image"}};
    for (const auto& c : cases) {
        const auto path = scratch.file(c.file);
        EXPECT_THAT([&] { decodeImageFile(path); },
                    ::testing::ThrowsMessage<ImageDecodeError>(::testing::HasSubstr(c.reason)))
            << c.file;
    }
}

TEST(CheckImageSize, BoundsEachSide) {
    const struct {
        std::int64_t width, height;
        const char* refusal;  // empty for a size that is accepted
    } cases[] = {
        {1, 1, ""},
        {4096, 4096, ""},
        {4096, 1, ""},
        {0, 5, "no pixels"},
        {5, -1, "no pixels"},
        {4097, 1, "4097x1 image is larger than 4096"},
        {1, 4097, "1x4097 image is larger than 4096"},
        {16384, 16384, "larger than 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        if (*c.refusal == '\0') {
            EXPECT_NO_THROW(checkImageSize(c.width, c.height));
        } else {
            EXPECT_THAT(
                [&] { checkImageSize(c.width, c.height); },
                ::testing::ThrowsMessage<ImageDecodeError>(::testing::HasSubstr(c.refusal)));
        }
    }
}

// Files of a few bytes or kilobytes that declare large images are refused from their headers, or
// at the first missing row, before the image's pixels are allocated.
TEST(ImageBomb, IsRefusedBeforeItsPixelsAreAllocated) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusal;
    } bombs[] = {
        {"JPEG of 16384x16384 without scan data", image_bombs::greyJpeg(16384, 16384, false),
         "JPEG image: 16384x16384 image is larger than"},
        {"JPEG of 4096x4096 without scan data", image_bombs::greyJpeg(4096, 4096, false),
         "JPEG image: Corrupt JPEG data: premature end of data segment"},
        {"one-bit PNG of 16384x16384", image_bombs::blackOneBitPng(16384, 16384),
         "PNG image: 16384x16384 image is larger than"},
        // Its packed rows (2 MB) fit deflate's ratio to its size; its decoded pixels (64 MB) do
        // not.
        {"one-bit PNG of 4096x4096", image_bombs::blackOneBitPng(4096, 4096),
         "PNG image: file too short for its image size"},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        EXPECT_LT(bomb.bytes.size(), 40000u);
        EXPECT_THAT(refusal(bomb.bytes), ::testing::HasSubstr(bomb.refusal));
    }
}

// The same files made small enough, or with their data, are images: the refusals above are the
// limits', not the files' fault.
TEST(ImageBomb, WhatItImitatesIsAnImage) {
    const DecodedImage jpeg = decodeImage(image_bombs::greyJpeg(20, 12, true));
    EXPECT_EQ(jpeg.width, 20u);
    EXPECT_EQ(jpeg.height, 12u);
    EXPECT_EQ(jpeg.argb, std::vector<std::uint32_t>(20 * 12, 0xFF808080u));
    const DecodedImage png = decodeImage(image_bombs::blackOneBitPng(64, 48));
    EXPECT_EQ(png.width, 64u);
    EXPECT_EQ(png.argb, std::vector<std::uint32_t>(64 * 48, 0xFF000000u));
}

}  // namespace
}  // namespace imaging
