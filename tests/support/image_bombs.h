// Small image files that declare large images: a grey baseline JPEG, whole or without its scan
// data, and an all-black one-bit PNG, whose few kilobytes inflate to megabytes of rows.
// Tests that use them link zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace image_bombs {

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void putBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes);
}

// A JPEG marker segment: the marker, its length (which counts itself) and its data.
inline void putSegment(std::vector<std::uint8_t>& out, std::uint8_t marker,
                       const std::vector<std::uint8_t>& data) {
    putBytes(out, {0xFF, marker});
    putBigEndian(out, static_cast<std::uint32_t>(data.size() + 2), 2);
    out.insert(out.end(), data.begin(), data.end());
}

// A baseline greyscale JPEG of mid grey. Its Huffman tables have one code each (DC difference 0,
// end of block), so every block takes two zero bits. Without its scan data, the scan header is
// followed at once by the end-of-image marker.
inline std::vector<std::uint8_t> greyJpeg(std::uint16_t width, std::uint16_t height,
                                          bool withScanData) {
    std::vector<std::uint8_t> out = {0xFF, 0xD8};
    std::vector<std::uint8_t> quantisation = {0x00};
    quantisation.resize(65, 1);
    putSegment(out, 0xDB, quantisation);
    std::vector<std::uint8_t> frame = {8};
    putBigEndian(frame, height, 2);
    putBigEndian(frame, width, 2);
    putBytes(frame, {1, 1, 0x11, 0});
    putSegment(out, 0xC0, frame);
    for (std::uint8_t tableClass : {0x00, 0x10}) {
        std::vector<std::uint8_t> table = {tableClass, 1};  // one code of length 1
        table.resize(17, 0);
        table.push_back(0x00);  // its symbol: category 0 for DC, end of block for AC
        putSegment(out, 0xC4, table);
    }
    putSegment(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
    if (withScanData) {
        const std::uint64_t bits = std::uint64_t{(width + 7u) / 8} * ((height + 7u) / 8) * 2;
        out.resize(out.size() + bits / 8, 0x00);
        // The last byte is padded with one bits; its zero bits are never all eight.
        if (bits % 8 != 0) out.push_back(static_cast<std::uint8_t>(0xFF >> (bits % 8)));
    }
    putBytes(out, {0xFF, 0xD9});
    return out;
}

inline void putPngChunk(std::vector<std::uint8_t>& out, const char* type,
                        const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, &out[typeAt], data.size() + 4)), 4);
}

// A one-bit greyscale PNG, all black: its rows pack eight pixels into a byte, and deflate packs
// about a thousand zero bytes into one.
inline std::vector<std::uint8_t> blackOneBitPng(std::uint32_t width, std::uint32_t height) {
    const std::size_t rowBytes = 1 + (std::size_t{width} + 7) / 8;  // filter byte and pixels
    const std::vector<std::uint8_t> rows(rowBytes * height, 0);
    uLongf packedSize = compressBound(rows.size());
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), rows.size(), 9) != Z_OK) {
        throw std::runtime_error("zlib cannot compress the rows");
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, width, 4);
    putBigEndian(header, height, 4);
    putBytes(header, {1, 0, 0, 0, 0});  // bit depth 1, greyscale, deflate, no filter, no interlace
    putPngChunk(out, "IHDR", header);
    putPngChunk(out, "IDAT", packed);
    putPngChunk(out, "IEND", {});
    return out;
}

}  // namespace image_bombs
