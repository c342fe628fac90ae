/*
 * Picks a decoder by the data's leading bytes and prefixes its errors with the format's name.
 * decodeImageFile first reads the whole file into memory, then adds the quoted path in front, so a
 * failure reads like "\"a.png\": PNG image: truncated file". checkImageSize throws
 * ImageDecodeError for any side outside 1 .. kMaxImageDimension.
 */
#include "image_decoder.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace imaging {

namespace {

// A file may hold the largest image uncompressed plus its headers and palette.
constexpr std::uint64_t kMaxFileSize =
    std::uint64_t{kMaxImageDimension} * kMaxImageDimension * 4 + (1u << 20);

// The length test comes first so that std::equal never reads past a short input; an input shorter
// than the magic never matches.
bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

// Signed 64-bit parameters take any decoder's header fields without wrapping, so a negative size
// reaches the first test.
void checkImageSize(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1) {
        throw ImageDecodeError("image has no pixels");
    }
    if (width > kMaxImageDimension || height > kMaxImageDimension) {
        // For 5000 x 10 the message is "5000x10 image is larger than 4096 pixels on a side".
        throw ImageDecodeError(std::to_string(width) + "x" + std::to_string(height) +
                               " image is larger than " + std::to_string(kMaxImageDimension) +
                               " pixels on a side");
    }
}

DecodedImage decodeImage(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 4> dds{'D', 'D', 'S', ' '};
    static constexpr std::array<std::uint8_t, 2> bmp{'B', 'M'};
    static constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::array<std::uint8_t, 3> jpeg{0xFF, 0xD8, 0xFF};

    struct Format {
        std::span<const std::uint8_t> magic;
        const char* name;
        DecodedImage (*decode)(std::span<const std::uint8_t>);
    };
    // The four magics differ in their first byte, so at most one entry can match and the order
    // does not decide the format.
    const Format formats[] = {{dds, "DDS", decodeDds},
                              {bmp, "BMP", decodeBmp},
                              {png, "PNG", decodePng},
                              {jpeg, "JPEG", decodeJpeg}};
    for (const Format& format : formats) {
        if (startsWith(bytes, format.magic)) {
            try {
                return format.decode(bytes);
            } catch (const ImageDecodeError& error) {
                // The decoder's own reason is kept after the name, for example "PNG image:
                // truncated file".
                throw ImageDecodeError(std::string(format.name) + " image: " + error.what());
            }
        }
    }
    // Reached when no magic matches, which includes empty input.
    throw ImageDecodeError("not a DDS, BMP, PNG or JPEG image");
}

DecodedImage decodeImageFile(const std::string& path) {
    // ios::ate opens at the end, so tellg below gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        throw ImageDecodeError("\"" + path + "\": cannot open");
    }
    const std::streamoff size = file.tellg();
    // tellg answers -1 on failure. The cap (4096 * 4096 * 4 bytes plus 1 MiB, 68157440) refuses a
    // huge file before any buffer is allocated.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileSize) {
        throw ImageDecodeError("\"" + path + "\": not a readable image file");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Back to the start before reading; the read fails if fewer than size bytes arrive.
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw ImageDecodeError("\"" + path + "\": cannot read");
    }
    try {
        return decodeImage(bytes);
    } catch (const ImageDecodeError& error) {
        // The path goes in front of the format's prefix that decodeImage already added.
        throw ImageDecodeError("\"" + path + "\": " + error.what());
    }
}

}  // namespace imaging
