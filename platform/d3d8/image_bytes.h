// Bounds-checked little-endian reads from an image file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace imaging {

// Why an image could not be decoded: a truncated, malformed, oversized or unsupported file.
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads at absolute offsets; a read that reaches past the end of the file throws ImageDecodeError,
// so a short file is refused instead of read out of bounds.
class ImageBytes {
public:
    explicit ImageBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }

    std::span<const std::uint8_t> range(std::uint64_t offset, std::uint64_t count) const {
        if (offset > bytes_.size() || count > bytes_.size() - offset) {
            throw ImageDecodeError("truncated file");
        }
        return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    }

    std::uint8_t u8(std::uint64_t offset) const { return range(offset, 1)[0]; }
    std::uint16_t u16(std::uint64_t offset) const { return le16(range(offset, 2).data()); }
    std::uint32_t u32(std::uint64_t offset) const { return le32(range(offset, 4).data()); }
    std::int32_t i32(std::uint64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

    // Unchecked reads for pixel loops over a range that has already been checked.
    static std::uint16_t le16(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static std::uint32_t le32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace imaging
