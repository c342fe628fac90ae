/*
 * Turns a bit mask into a shift and a maximum once, then scales each pixel's masked bits to 0..255
 * with rounding.
 */
#include "pixel_masks.h"

#include <bit>

namespace imaging {

ChannelMask::ChannelMask(std::uint32_t mask) : mask_(mask) {
    if (mask != 0) {
        shift_ = static_cast<std::uint32_t>(std::countr_zero(mask));
        max_ = mask >> shift_;
    }
}

std::uint32_t ChannelMask::extract(std::uint32_t pixel, std::uint32_t absent) const {
    if (mask_ == 0) {
        return absent;
    }
    const std::uint64_t value = (pixel & mask_) >> shift_;
    // Working in 64 bits keeps value * 255 from overflowing; for a 5-bit mask, max 31 and value 16
    // give (4080 + 15) / 31 = 132.
    return static_cast<std::uint32_t>((value * 255 + max_ / 2) / max_);
}

}  // namespace imaging
