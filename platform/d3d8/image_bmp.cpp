// BMP: 1-, 4- and 8-bit palette, 16-, 24- and 32-bit colour, uncompressed (BI_RGB) or by masks
// (BI_BITFIELDS), rows bottom-up or top-down.
#include <optional>

#include "image_decoder.h"
#include "pixel_masks.h"

namespace imaging {

namespace {

// File header (14 bytes), then the info header at kInfo, whose first field is its own size.
constexpr std::uint64_t kPixelOffset = 10;
constexpr std::uint64_t kInfo = 14;
// The core header has 16-bit unsigned width and height and 3-byte palette entries; the 40-byte and
// larger headers have signed 32-bit sizes and 4-byte entries.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

// What readInfo gathers from either header kind; the defaults fit the core header, which has no
// compression or palette count.
struct BmpInfo {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows top-down
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t paletteUsed = 0;
    std::uint64_t paletteOffset = 0;
    std::uint32_t paletteEntrySize = 4;
    std::optional<PixelMasks> masks;  // for BI_BITFIELDS
};

// Every read goes through ImageBytes, so a file shorter than its header claims throws
// ImageDecodeError instead of being read past its end.
BmpInfo readInfo(const ImageBytes& file) {
    BmpInfo info;
    const std::uint32_t headerSize = file.u32(kInfo);
    if (headerSize == kCoreHeaderSize) {
        info.width = file.u16(kInfo + 4);
        info.height = file.u16(kInfo + 6);
        info.bitCount = file.u16(kInfo + 10);
        info.paletteOffset = kInfo + kCoreHeaderSize;
        info.paletteEntrySize = 3;
        return info;
    }
    if (headerSize < kInfoHeaderSize) {
        throw ImageDecodeError("malformed header");
    }
    info.width = file.i32(kInfo + 4);
    info.height = file.i32(kInfo + 8);
    info.bitCount = file.u16(kInfo + 14);
    info.compression = file.u32(kInfo + 16);
    info.paletteUsed = file.u32(kInfo + 32);
    // The palette follows the header, whatever its size, e.g. at 14 + 108 = 122 for a 108-byte
    // header.
    info.paletteOffset = kInfo + headerSize;
    if (info.compression == kBiBitfields || info.compression == kBiAlphaBitfields) {
        // The masks follow the header, or lie inside the later, larger headers.
        const std::uint64_t masks = kInfo + kInfoHeaderSize;
        // Headers of 56 bytes or more hold an alpha mask after the three colour masks; the bare
        // 40-byte header has one only with BI_ALPHABITFIELDS.
        const bool withAlpha = info.compression == kBiAlphaBitfields || headerSize >= 56;
        info.masks = PixelMasks{ChannelMask(file.u32(masks)), ChannelMask(file.u32(masks + 4)),
                                ChannelMask(file.u32(masks + 8)),
                                ChannelMask(withAlpha ? file.u32(masks + 12) : 0)};
        // Only with the bare 40-byte header do the masks lie outside it, so the palette moves past
        // them: 12 bytes for three masks, 16 with alpha.
        if (headerSize == kInfoHeaderSize) {
            info.paletteOffset += info.compression == kBiAlphaBitfields ? 16 : 12;
        }
    } else if (info.compression != kBiRgb) {
        throw ImageDecodeError("unsupported compression " + std::to_string(info.compression));
    }
    return info;
}

// Without bit fields, 16-bit pixels are 5-5-5 and 24- and 32-bit pixels keep blue in the low byte;
// neither has an alpha mask.
PixelMasks defaultMasks(std::uint32_t bitCount) {
    if (bitCount == 16) {
        return {ChannelMask(0x7C00), ChannelMask(0x03E0), ChannelMask(0x001F), ChannelMask(0)};
    }
    return {ChannelMask(0xFF0000), ChannelMask(0x00FF00), ChannelMask(0x0000FF), ChannelMask(0)};
}

// Every index of the bit depth has an entry; those the file does not give are opaque black.
std::vector<std::uint32_t> readPalette(const ImageBytes& file, const BmpInfo& info) {
    const std::uint32_t entries = 1u << info.bitCount;
    std::vector<std::uint32_t> palette(entries, 0xFF000000u);
    // bitCount is 1, 4 or 8 here, so there are 2, 16 or 256 entries; a count of zero or beyond
    // that number reads the full table.
    const std::uint32_t used =
        info.paletteUsed == 0 || info.paletteUsed > entries ? entries : info.paletteUsed;
    const auto bytes = file.range(info.paletteOffset, std::uint64_t{used} * info.paletteEntrySize);
    for (std::uint32_t i = 0; i < used; ++i) {
        const std::uint8_t* p = bytes.data() + std::size_t{i} * info.paletteEntrySize;
        // Entries are stored blue, green, red (then a spare byte in the 4-byte form); alpha is
        // forced opaque.
        palette[i] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    }
    return palette;
}

}  // namespace

DecodedImage decodeBmp(std::span<const std::uint8_t> bytes) {
    const ImageBytes file(bytes);
    const BmpInfo info = readInfo(file);
    const std::uint32_t bits = info.bitCount;
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!paletted && bits != 16 && bits != 24 && bits != 32) {
        throw ImageDecodeError("unsupported bit count " + std::to_string(bits));
    }
    if (info.masks && bits != 16 && bits != 32) {
        throw ImageDecodeError("bit fields need 16 or 32 bits per pixel");
    }
    const bool topDown = info.height < 0;
    // A negative height marks top-down rows; its magnitude is the row count.
    const std::int64_t height = topDown ? -info.height : info.height;
    checkImageSize(info.width, height);
    const auto width = static_cast<std::uint32_t>(info.width);
    const auto rows = static_cast<std::uint32_t>(height);

    const std::vector<std::uint32_t> palette =
        paletted ? readPalette(file, info) : std::vector<std::uint32_t>{};
    const PixelMasks masks = info.masks ? *info.masks : defaultMasks(bits);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take (120 + 31) / 32 * 4 = 16
    // bytes.
    const std::uint64_t stride = (std::uint64_t{width} * bits + 31) / 32 * 4;
    // The whole pixel area is bounds-checked once here, so the unchecked reads in the loop stay
    // inside it.
    const auto pixels = file.range(file.u32(kPixelOffset), stride * rows);

    DecodedImage image{width, rows, std::vector<std::uint32_t>(std::size_t{width} * rows)};
    for (std::uint32_t y = 0; y < rows; ++y) {
        // Bottom-up files store the last row first, so output row y comes from stored row rows - 1
        // - y.
        const std::uint8_t* row = pixels.data() + (topDown ? y : rows - 1 - y) * stride;
        std::uint32_t* out = image.argb.data() + std::size_t{y} * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (paletted) {
                const std::uint64_t bit = std::uint64_t{x} * bits;
                // Palette pixels are packed from the high bit down: at 4 bits, x = 2 is bit 8,
                // byte 1, shift 8 - 4 - 0 = 4 (high nibble), and x = 3 has shift 0.
                const std::uint32_t shift = 8 - bits - bit % 8;
                out[x] = palette[(row[bit / 8] >> shift) & ((1u << bits) - 1)];
            } else if (bits == 24) {
                const std::uint8_t* p = row + std::size_t{x} * 3;
                out[x] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
            } else if (bits == 16) {
                out[x] = masks.toArgb(ImageBytes::le16(row + std::size_t{x} * 2));
            } else {
                out[x] = masks.toArgb(ImageBytes::le32(row + std::size_t{x} * 4));
            }
        }
    }
    return image;
}

}  // namespace imaging
