// Pixels whose channels are given by bit masks, as uncompressed DDS and BMP files describe them.
#pragma once

#include <cstdint>

namespace imaging {

// One channel: the bits of the mask, scaled to 0..255 whatever their number.
class ChannelMask {
public:
    explicit ChannelMask(std::uint32_t mask);

    bool present() const { return mask_ != 0; }
    // The channel's value in 0..255; `absent` when the mask is empty.
    std::uint32_t extract(std::uint32_t pixel, std::uint32_t absent) const;

private:
    std::uint32_t mask_;
    std::uint32_t shift_ = 0;
    std::uint32_t max_ = 0;
};

struct PixelMasks {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
    ChannelMask alpha;

    // 0xAARRGGBB; a pixel without an alpha mask is opaque.
    std::uint32_t toArgb(std::uint32_t pixel) const {
        return alpha.extract(pixel, 255) << 24 | red.extract(pixel, 0) << 16 |
               green.extract(pixel, 0) << 8 | blue.extract(pixel, 0);
    }
};

}  // namespace imaging
