#include "byte_writer.h"
#include "image_files.h"

namespace assets {

namespace {

constexpr std::uint32_t headerSize = 124;
constexpr std::uint32_t pixelFormatSize = 32;
// Header flags: caps, height, width, pitch and pixel format are set.
constexpr std::uint32_t flagCaps = 0x1, flagHeight = 0x2, flagWidth = 0x4, flagPitch = 0x8, flagPixelFormat = 0x1000;
// Pixel format flags: RGB data with an alpha channel.
constexpr std::uint32_t pixelAlpha = 0x1, pixelRgb = 0x40;
constexpr std::uint32_t capsTexture = 0x1000;

}  // namespace

std::vector<std::uint8_t> encodeDds(const Image& image) {
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    ByteWriter out;
    out.tag("DDS ");
    out.u32(headerSize);
    out.u32(flagCaps | flagHeight | flagWidth | flagPitch | flagPixelFormat);
    out.u32(height);
    out.u32(width);
    out.u32(width * 4);  // pitch: bytes per row
    out.u32(0);          // depth
    out.u32(0);          // mip-map count
    out.zeros(11 * 4);   // reserved
    out.u32(pixelFormatSize);
    out.u32(pixelAlpha | pixelRgb);
    out.u32(0);  // no FourCC
    out.u32(32);
    out.u32(0x00FF0000);  // red mask
    out.u32(0x0000FF00);  // green mask
    out.u32(0x000000FF);  // blue mask
    out.u32(0xFF000000);  // alpha mask
    out.u32(capsTexture);
    out.zeros(4 * 4);  // caps 2 to 4, reserved
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 p = image.at(x, y);
            out.u8(p.b);
            out.u8(p.g);
            out.u8(p.r);
            out.u8(p.a);
        }
    return out.data();
}

}  // namespace assets
