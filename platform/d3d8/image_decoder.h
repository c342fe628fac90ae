// Image decoding for the texture loader: DDS, BMP, PNG and JPEG into A8R8G8B8 pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image_bytes.h"

namespace imaging {

// A decoded image: width * height pixels, rows top-down, each pixel 0xAARRGGBB.
struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> argb;
};

// Larger images are refused, so that a damaged header cannot ask for a huge allocation: at most
// kMaxImageDimension pixels on a side (64 MB decoded at most), the device's largest texture side.
// The game's own images are at most 128 pixels on a side.
constexpr std::uint32_t kMaxImageDimension = 4096;

// Throws ImageDecodeError unless both sizes lie in 1 .. kMaxImageDimension. The decoders call it
// on the header's sizes, before they allocate pixels.
void checkImageSize(std::int64_t width, std::int64_t height);

// Decodes the file's bytes, recognising the format by its content (not its name).
// Every decoder throws ImageDecodeError with the reason when the bytes are not a supported image.
DecodedImage decodeImage(std::span<const std::uint8_t> bytes);
// The same for a file; its errors start with the file's name in double quotes.
DecodedImage decodeImageFile(const std::string& path);

DecodedImage decodeDds(std::span<const std::uint8_t> bytes);
DecodedImage decodeBmp(std::span<const std::uint8_t> bytes);
DecodedImage decodePng(std::span<const std::uint8_t> bytes);
DecodedImage decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace imaging
