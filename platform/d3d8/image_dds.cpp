// DDS: the top mip level of a 2-D texture, uncompressed RGB/ARGB by masks or DXT1, DXT3, DXT5.
#include <array>

#include "image_decoder.h"
#include "pixel_masks.h"

namespace imaging {

namespace {

// Offsets in the file: the magic "DDS ", then the 124-byte header with its pixel format.
constexpr std::uint64_t kHeaderSize = 4;
constexpr std::uint64_t kHeight = 12;
constexpr std::uint64_t kWidth = 16;
constexpr std::uint64_t kFormatSize = 76;
constexpr std::uint64_t kFormatFlags = 80;
constexpr std::uint64_t kFourCc = 84;
constexpr std::uint64_t kBitCount = 88;
constexpr std::uint64_t kRedMask = 92;
constexpr std::uint64_t kGreenMask = 96;
constexpr std::uint64_t kBlueMask = 100;
constexpr std::uint64_t kAlphaMask = 104;
constexpr std::uint64_t kCaps2 = 112;
// Pixel data starts after the 4-byte magic and the 124-byte header; only the top mip level is read
// from here.
constexpr std::uint64_t kData = 128;

// Pixel-format flags telling which of the alpha mask, FourCC and RGB masks are valid.
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kFourCcFlag = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kCubeMap = 0x200;
constexpr std::uint32_t kVolume = 0x200000;

// Packs the four characters little-endian, as the file stores the code, so the result compares
// directly with a u32 read.
constexpr std::uint32_t fourCc(const char (&code)[5]) {
    return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
           static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}

// Pixels are tightly packed at 2, 3 or 4 bytes each with no row padding; the file's masks decide
// how each value maps to ARGB.
DecodedImage decodeMasked(const ImageBytes& file, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t bitCount = file.u32(kBitCount);
    if (bitCount != 16 && bitCount != 24 && bitCount != 32) {
        throw ImageDecodeError("unsupported bit count " + std::to_string(bitCount));
    }
    // The alpha mask counts only when the alpha flag is set; otherwise a zero mask is passed.
    const bool hasAlpha = (file.u32(kFormatFlags) & kAlphaPixels) != 0;
    const PixelMasks masks{ChannelMask(file.u32(kRedMask)), ChannelMask(file.u32(kGreenMask)),
                           ChannelMask(file.u32(kBlueMask)),
                           ChannelMask(hasAlpha ? file.u32(kAlphaMask) : 0)};
    const std::uint32_t bytesPerPixel = bitCount / 8;
    const std::uint64_t pitch = std::uint64_t{width} * bytesPerPixel;
    const auto pixels = file.range(kData, pitch * height);

    DecodedImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint8_t* p = pixels.data() + i * bytesPerPixel;
        // Assembles a little-endian value from 2, 3 or 4 bytes.
        std::uint32_t value = p[0] | p[1] << 8;
        if (bytesPerPixel >= 3) value |= static_cast<std::uint32_t>(p[2]) << 16;
        if (bytesPerPixel == 4) value |= static_cast<std::uint32_t>(p[3]) << 24;
        image.argb[i] = masks.toArgb(value);
    }
    return image;
}

// Widens the 5- and 6-bit fields by repeating their top bits, so the extremes map to 0 and 255: r
// = 31 gives 248 | 7 = 255, r = 16 gives 128 | 4 = 132.
std::uint32_t expand565(std::uint16_t c) {
    const std::uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Per channel (a * wa + b * wb) / (wa + wb), alpha opaque.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t wa, std::uint32_t wb) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // Truncates; with weights 2 and 1, channels 255 and 0 give 510 / 3 = 170.
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

// The 8-byte colour block shared by all three DXT kinds. Only DXT1 has the three-colour mode
// with transparent black, chosen by colour0 <= colour1.
void decodeColourBlock(const std::uint8_t* block, bool dxt1, std::array<std::uint32_t, 16>& out) {
    const std::uint16_t c0 = ImageBytes::le16(block), c1 = ImageBytes::le16(block + 2);
    std::array<std::uint32_t, 4> palette{expand565(c0), expand565(c1), 0, 0};
    // DXT3 and DXT5 colour blocks always use the four-colour mode, whatever the order of the
    // endpoints.
    if (c0 > c1 || !dxt1) {
        palette[2] = mix(palette[0], palette[1], 2, 1);
        palette[3] = mix(palette[0], palette[1], 1, 2);
    } else {
        // Three-colour mode: index 2 is the midpoint and index 3 is fully transparent black.
        palette[2] = mix(palette[0], palette[1], 1, 1);
        palette[3] = 0;
    }
    const std::uint32_t indices = ImageBytes::le32(block + 4);
    for (int i = 0; i < 16; ++i) {
        // Two bits per texel, texel 0 in the lowest bits, row by row across the 4x4 block.
        out[i] = palette[(indices >> (2 * i)) & 3];
    }
}

void applyExplicitAlpha(const std::uint8_t* block, std::array<std::uint32_t, 16>& out) {
    for (int i = 0; i < 16; ++i) {
        // Four bits per texel, the even texel in the low nibble; multiplying by 17 stretches 0 to
        // 15 over 0 to 255, e.g. 8 gives 136.
        const std::uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        out[i] = (out[i] & 0x00FFFFFFu) | (nibble * 17) << 24;
    }
}

void applyInterpolatedAlpha(const std::uint8_t* block, std::array<std::uint32_t, 16>& out) {
    const std::uint32_t a0 = block[0], a1 = block[1];
    std::array<std::uint32_t, 8> alphas{a0, a1};
    // a0 > a1 selects six interpolated steps; otherwise four steps plus fixed 0 and 255. With a0 =
    // 255 and a1 = 0, index 2 is 6 * 255 / 7 = 218.
    if (a0 > a1) {
        for (std::uint32_t i = 2; i < 8; ++i) alphas[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        for (std::uint32_t i = 2; i < 6; ++i) alphas[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    std::uint64_t indices = 0;
    // Six bytes hold sixteen 3-bit indices (48 bits), assembled little-endian so that texel i is
    // bits 3i to 3i + 2.
    for (int i = 0; i < 6; ++i) indices |= std::uint64_t{block[2 + i]} << (8 * i);
    for (int i = 0; i < 16; ++i) {
        out[i] = (out[i] & 0x00FFFFFFu) | alphas[(indices >> (3 * i)) & 7] << 24;
    }
}

enum class Dxt { One, Three, Five };

DecodedImage decodeDxt(const ImageBytes& file, std::uint32_t width, std::uint32_t height,
                       Dxt kind) {
    const std::uint64_t blockSize = kind == Dxt::One ? 8 : 16;
    // Blocks cover 4x4 texels, so the counts round up: a 5x3 image needs 2x1 blocks.
    const std::uint32_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    // The whole block area is checked against the file size once, before any block is read.
    const auto blocks = file.range(kData, std::uint64_t{blocksWide} * blocksHigh * blockSize);

    DecodedImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    std::array<std::uint32_t, 16> texels;
    for (std::uint32_t by = 0; by < blocksHigh; ++by) {
        for (std::uint32_t bx = 0; bx < blocksWide; ++bx) {
            const std::uint8_t* block =
                blocks.data() + (std::size_t{by} * blocksWide + bx) * blockSize;
            if (kind == Dxt::One) {
                decodeColourBlock(block, true, texels);
            } else {
                // In DXT3 and DXT5 the first 8 bytes of a block hold alpha and the colour block
                // follows.
                decodeColourBlock(block + 8, false, texels);
                if (kind == Dxt::Three) {
                    applyExplicitAlpha(block, texels);
                } else {
                    applyInterpolatedAlpha(block, texels);
                }
            }
            // Edge blocks are cropped: texels beyond the image's width or height are dropped.
            for (std::uint32_t ty = 0; ty < 4 && by * 4 + ty < height; ++ty) {
                for (std::uint32_t tx = 0; tx < 4 && bx * 4 + tx < width; ++tx) {
                    image.argb[std::size_t{by * 4 + ty} * width + bx * 4 + tx] =
                        texels[ty * 4 + tx];
                }
            }
        }
    }
    return image;
}

}  // namespace

DecodedImage decodeDds(std::span<const std::uint8_t> bytes) {
    const ImageBytes file(bytes);
    // Both size fields must hold their fixed values: 124 for the header and 32 for the pixel
    // format.
    if (file.u32(kHeaderSize) != 124 || file.u32(kFormatSize) != 32) {
        throw ImageDecodeError("malformed header");
    }
    const std::uint32_t width = file.u32(kWidth), height = file.u32(kHeight);
    checkImageSize(width, height);
    // Cube maps and volumes are refused, since only one 2-D surface is read.
    if ((file.u32(kCaps2) & (kCubeMap | kVolume)) != 0) {
        throw ImageDecodeError("cube and volume textures are not supported");
    }
    const std::uint32_t flags = file.u32(kFormatFlags);
    // A FourCC takes precedence over the RGB flag when both are set.
    if (flags & kFourCcFlag) {
        const std::uint32_t code = file.u32(kFourCc);
        if (code == fourCc("DXT1")) return decodeDxt(file, width, height, Dxt::One);
        if (code == fourCc("DXT3")) return decodeDxt(file, width, height, Dxt::Three);
        if (code == fourCc("DXT5")) return decodeDxt(file, width, height, Dxt::Five);
        throw ImageDecodeError("unsupported compression");
    }
    if (flags & kRgb) {
        return decodeMasked(file, width, height);
    }
    throw ImageDecodeError("unsupported pixel format");
}

}  // namespace imaging
