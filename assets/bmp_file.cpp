#include "byte_writer.h"
#include "image_files.h"

namespace assets {

std::vector<std::uint8_t> encodeBmp(const Image& image) {
    const int rowBytes = (image.width() * 3 + 3) / 4 * 4;
    const auto pixelBytes = static_cast<std::uint32_t>(rowBytes * image.height());
    constexpr std::uint32_t fileHeaderSize = 14;
    constexpr std::uint32_t infoHeaderSize = 40;
    ByteWriter out;
    out.tag("BM");
    out.u32(fileHeaderSize + infoHeaderSize + pixelBytes);
    out.u32(0);  // reserved
    out.u32(fileHeaderSize + infoHeaderSize);
    out.u32(infoHeaderSize);
    out.i32(image.width());
    out.i32(image.height());  // positive: rows bottom to top
    out.u16(1);               // planes
    out.u16(24);              // bits per pixel
    out.u32(0);               // no compression
    out.u32(pixelBytes);
    out.i32(2835);  // 72 dots per inch, in dots per metre
    out.i32(2835);
    out.u32(0);  // colours used
    out.u32(0);  // important colours
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 p = image.at(x, y);
            out.u8(p.b);
            out.u8(p.g);
            out.u8(p.r);
        }
        out.zeros(static_cast<std::size_t>(rowBytes - image.width() * 3));
    }
    return out.data();
}

}  // namespace assets
