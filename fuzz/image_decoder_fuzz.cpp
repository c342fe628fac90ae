// libFuzzer entry point: any bytes given to the image decoders are either decoded or refused with
// ImageDecodeError, never a crash, an out-of-bounds access or another exception.
#include <cstddef>
#include <cstdint>

#include "image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const imaging::DecodedImage image = imaging::decodeImage({data, size});
        if (image.argb.size() != std::size_t{image.width} * image.height) __builtin_trap();
    } catch (const imaging::ImageDecodeError&) {
    }
    return 0;
}
