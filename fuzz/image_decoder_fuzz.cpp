// libFuzzer entry point for the texture loader's path from file bytes to texture pixels: any bytes
// given to the image decoders are either decoded or refused with ImageDecodeError, never a crash,
// an out-of-bounds access or another exception; a decoded image is then stretched to power-of-two
// sides, as D3DX does for a texture.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/d3d8/image_decoder.h"
#include "platform/d3d8/image_stretch.h"

namespace {

// The device's largest texture side.
constexpr std::uint32_t kMaxTextureSide = 4096;

bool holdsItsPixels(const imaging::DecodedImage& image) {
    return image.argb.size() == std::size_t{image.width} * image.height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        imaging::DecodedImage image = imaging::decodeImage({data, size});
        if (!holdsItsPixels(image)) __builtin_trap();
        image = imaging::stretchToPowersOfTwo(std::move(image), kMaxTextureSide);
        if (!holdsItsPixels(image) || (image.width & (image.width - 1)) != 0 ||
            (image.height & (image.height - 1)) != 0) {
            __builtin_trap();
        }
    } catch (const imaging::ImageDecodeError&) {
    }
    return 0;
}
